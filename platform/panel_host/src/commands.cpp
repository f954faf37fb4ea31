// The host command protocol as the simulated host carries it out. Quoted texts are never
// escaped by the senders, so a quoted argument is cut at the quotes that the fixed arguments
// around it imply, never at the first quote inside it.
#include "host_internal.h"
#include "panel_host/whole_number.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace panel_host {

namespace {

// Runs of blanks count as one separator, so no empty word comes out. Quotes mean nothing here: 'a
// b' becomes the two words 'a and b', which is why the commands with free text read it from the
// raw arguments instead.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        pos = end;
    }
    return out;
}

// Removes one pair of surrounding single quotes.
bool unquote(const std::string& text, std::string* out) {
    // A lone quote is front and back at once; the size check keeps it from passing as a pair and
    // keeps size() - 2 below from wrapping around.
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return false;
    *out = text.substr(1, text.size() - 2);
    return true;
}

// "'a' 'b'": the first quoted word (which holds no "' '") and the rest, unquoted.
bool splitFirstQuoted(const std::string& text, std::string* first, std::string* rest) {
    // The cut stands on the closing quote of the first word, so cut + 2 is the opening quote of
    // the rest. For "'7' 'ok'" the cut is 2: first is 7, and "'ok'" goes on to unquote. On false,
    // first may already have been written.
    size_t cut = text.find("' '");
    if (text.empty() || text[0] != '\'' || cut == std::string::npos) return false;
    *first = text.substr(1, cut - 1);
    return unquote(text.substr(cut + 2), rest);
}

// "'text' 'b'": the last quoted word (which holds no "' '") and all before it, unquoted.
bool splitLastQuoted(const std::string& text, std::string* head, std::string* last) {
    // Searching from the end lets the head hold any number of "' '". In "'a' 'b' 'c'" the cut is
    // 6: last is c and the head is a' 'b, with its inner quotes kept, so that TP can cut it once
    // more.
    size_t cut = text.rfind("' '");
    if (text.empty() || text[0] != '\'' || text.back() != '\'' || cut == std::string::npos) return false;
    *head = text.substr(1, cut - 1);
    *last = text.substr(cut + 3, text.size() - cut - 4);
    return true;
}

// FNV-1a: the same name picks the same device in every run.
uint64_t nameHash(const std::string& name) {
    // The product is meant to wrap at 64 bits, which unsigned arithmetic defines. The bytes are
    // taken as unsigned so that characters above 127 hash alike whether char is signed or not.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The remainder needs a list that is not empty; SD and SS both return before this call when it is.
int anyInstanceDevice(const Site& site, const std::string& instance) {
    return site.anyInstanceDevices[nameHash(instance) % site.anyInstanceDevices.size()];
}

// How many quoted arguments a command takes at most (PS and PI take an optional extra, the
// registers an optional 'ADD').
size_t quotedArgumentsOf(const std::string& verb) {
    // A verb missing from this table takes 0 quoted arguments, so a quoted argument given to it
    // fails quotesBalanced. A new verb with quoted arguments needs an entry here as well as a
    // branch in execute.
    static const std::map<std::string, size_t> counts = {
        {"CD", 2}, {"CE", 2}, {"CH", 2}, {"CS", 2}, {"TP", 3}, {"TG", 3}, {"HN", 1}, {"PI", 3}, {"PS", 3},
        {"PP", 2}, {"PR", 1}, {"PD", 1}, {"RR", 1}, {"IR", 1}, {"GR", 1}, {"RC", 1}, {"RI", 1}, {"IW", 1},
        {"SD", 1}, {"SS", 2}, {"XI", 2}, {"NA", 1}, {"NIA", 1}};
    auto it = counts.find(verb);
    return it == counts.end() ? 0 : it->second;
}

// The protocol has no escape: a quote inside a quoted argument ends it early, and what follows
// is read as further arguments. So every quoted argument must close right before a blank or the
// end, and a command may hold no more of them than it takes.
bool quotesBalanced(const std::string& command) {
    // Walks the arguments one by one. In "HN 'it's'" the argument opens at 3 and closes at 6, and
    // the s at 7 is neither a blank nor the end, so the result is false. "HN 'a' 'b'" closes
    // properly but holds two quoted arguments where HN takes one, and fails at the count.
    if (command.find('\'') == std::string::npos) return true;
    const size_t space = command.find(' ');
    const size_t allowed = quotedArgumentsOf(command.substr(0, space));
    size_t quoted = 0;
    size_t pos = space == std::string::npos ? command.size() : space + 1;
    while (pos < command.size()) {
        size_t end = command.find(' ', pos);
        if (command[pos] == '\'') {
            size_t close = command.find('\'', pos + 1);
            if (close == std::string::npos) return false;
            // From here end is the place after the closing quote, not the next blank found above,
            // because a quoted argument may hold blanks itself.
            end = close + 1;
            if (end < command.size() && command[end] != ' ') return false;
            ++quoted;
        } else {
            if (end == std::string::npos) end = command.size();
            // An unquoted word may not hold a quote further in, as in ab'c.
            if (command.find('\'', pos) < end) return false;
        }
        pos = end + 1;
    }
    // Only too many arguments fail here. Too few are left to the branches of execute, which note
    // the command as malformed.
    return quoted <= allowed;
}

}  // namespace

// A component calls its port with commands (type 0) and with reply buffers it hands back (type 5).
intptr_t HostPort::callback(void* data, int type) {
    // The type decides what data is: a zero-terminated command text, or a buffer that textReply
    // lent out earlier. Only a command has a result to pass back.
    if (type == kelmCommand) return impl_->onCommand(*state_, static_cast<const char*>(data));
    if (type == kelmRelease) {
        impl_->onRelease(*state_, data);
        return 0;
    }
    impl_->addLine(state_, Direction::Note, "the component called the host with type " + std::to_string(type));
    return 0;
}

// Records the command before carrying it out, so that malformed and unknown ones also show up in
// the transcript and in sent. The return value is whatever execute gives: 0, a plain number, or
// the address of a lent reply.
intptr_t Host::Impl::onCommand(ComponentState& state, const char* text) {
    // Must come before the std::string is built, since building one from a null pointer is
    // undefined.
    if (!text) {
        addLine(&state, Direction::Note, "command with a null text ignored");
        return 0;
    }
    std::string command = text;
    if (state.closed) violation("command after \"AS\": " + command, &state);
    if (!quotesBalanced(command)) violation("a quoted argument holds a quote of its own: " + command, &state);
    state.sent.push_back(command);
    TranscriptLine line;
    line.timeMs = clock;
    line.component = state.path;
    line.direction = Direction::Sent;
    line.text = command;
    // The index is kept because carrying out the command can add further lines; the reply must be
    // attached to this line, not to the last one.
    size_t index = transcript.add(std::move(line));
    // A stack, as one command can lead to another component being called, which then sends
    // commands of its own. The pop has to wait until execute is done, hence the result in a
    // variable.
    running.push_back(&state);
    intptr_t result = execute(state, command, index);
    running.pop_back();
    return result;
}

// The other half of textReply: each lent buffer is found by its address, freed once and forgotten.
// An address that is not in replies is never deleted, as it is either foreign or already freed.
void Host::Impl::onRelease(ComponentState& state, void* buffer) {
    if (!buffer) return;  // routerName hands back a null reply too
    auto it = replies.find(static_cast<char*>(buffer));
    if (it == replies.end()) {
        violation("handed back a buffer the host does not own (or handed it back twice)", &state);
        return;
    }
    // There is no return here, unlike above: the buffer is one the host allocated, so it can still
    // be freed.
    if (it->second.owner != state.id) violation("handed back another component's reply", &state);
    // Matches the new char[] in textReply, and comes before the erase because the address is read
    // from the entry.
    delete[] it->first;
    replies.erase(it);
}

// Lends the component a heap copy of the text and enters it in replies with its owner and command.
// The component has to hand it back with kelmRelease, which ends in onRelease. An empty text still
// gives a real buffer holding just the terminator, so it differs from the null reply, a plain
// return 0.
intptr_t Host::Impl::textReply(ComponentState& state, const std::string& command, size_t line,
                               const std::string& text) {
    char* buffer = new char[text.size() + 1];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    uint64_t frame = 0;
    // Searched from the newest frame back, so the reply is tied to the innermost running call of
    // this component; it stays 0 when the component has none.
    for (auto f = frames.rbegin(); f != frames.rend(); ++f)
        if (f->component == state.id) {
            frame = f->id;
            break;
        }
    replies[buffer] = LentReply{state.id, command, frame, false};
    transcript.setReply(line, text);
    return reinterpret_cast<intptr_t>(buffer);
}

// Splits off the verb at the first blank and goes through the branches, each of which returns. A
// command without a blank has empty arguments. What cannot be read is noted as malformed and gives
// 0, the same value as a null reply.
intptr_t Host::Impl::execute(ComponentState& state, const std::string& command, size_t line) {
    size_t space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string args = space == std::string::npos ? std::string() : command.substr(space + 1);
    auto malformed = [&]() -> intptr_t {
        addLine(&state, Direction::Note, "malformed command ignored: " + command);
        return 0;
    };
    // Only the first count words must be whole numbers. Further words are no error and stay in
    // all, where RR finds its 'ADD' and RC counts its arguments.
    auto parseNumbers = [&](size_t count, std::vector<int>* numbers, std::vector<std::string>* all) {
        *all = words(args);
        if (all->size() < count) return false;
        numbers->resize(count);
        for (size_t i = 0; i < count; ++i)
            if (!parseInt((*all)[i], &(*numbers)[i])) return false;
        return true;
    };

    // Only sets the mark; onCommand is what reports any command that comes after it.
    if (verb == "AS") {
        state.closed = true;
        return 0;
    }
    if (verb == "CD" || verb == "CE" || verb == "CH" || verb == "CS") {
        std::string panelId, controlId;
        if (!splitFirstQuoted(args, &panelId, &controlId)) return malformed();
        PanelState* panel = state.panel(panelId);
        Control* control = panel ? panel->find(controlId) : nullptr;
        if (!control) {
            addLine(&state, Direction::Note, "no control '" + controlId + "' on panel " + panelId);
            return 0;
        }
        // Enabled and visible are separate marks: hiding a control does not disable it, and
        // showing it does not enable it.
        if (verb == "CD") control->enabled = false;
        if (verb == "CE") control->enabled = true;
        if (verb == "CH") control->visible = false;
        if (verb == "CS") control->visible = true;
        return 0;
    }
    // The order is 'text' 'panel' 'control', and only the text is free, so both ids are cut from
    // the end. With "'text=a' 'b' '7' 'lbl'" the control is lbl, the panel is 7 and the text is
    // text=a' 'b, although quotesBalanced has reported the fourth argument by then.
    if (verb == "TP") {
        std::string head, controlId, text, panelId;
        if (!splitLastQuoted(args, &head, &controlId)) return malformed();
        size_t cut = head.rfind("' '");
        if (cut == std::string::npos) return malformed();
        text = head.substr(0, cut);
        panelId = head.substr(cut + 3);
        PanelState* panel = state.panel(panelId);
        Control* control = panel ? panel->find(controlId) : nullptr;
        if (!control) {
            addLine(&state, Direction::Note, "no control '" + controlId + "' on panel " + panelId);
            return 0;
        }
        // A control that holds a component has no say in the matter: the text goes to the child as
        // a message from its parent.
        if (control->child) {
            askParent(*control->child->state_, text);
            return 0;
        }
        // Only the first '=' separates, so text=a=b sets text to a=b. Without any '=' the whole
        // text is the name and the value is empty; the flag passed to put tells this apart from
        // "name=".
        size_t eq = text.find('=');
        ComponentState* owner = &state;
        const bool nested = options.delivery == Delivery::Nested;
        ControlEventSink events;
        // Without the option the sink stays empty. The lambda copies the ids and the owner
        // pointer, so it does not refer to locals of this call.
        if (options.listSelectionEvents)
            events = [this, owner, panelId, controlId, nested](const std::string& event) {
                sendControlEvent(*owner, panelId, controlId, event, nested);
            };
        control->kind->put(*control, text.substr(0, eq), eq == std::string::npos ? "" : text.substr(eq + 1),
                           eq != std::string::npos, events);
        return 0;
    }
    // The order is 'panel' 'control' 'param'. The panel is cut from the front and the param from
    // the back, so the control id is what remains between them.
    if (verb == "TG") {
        std::string panelId, rest, controlId, param;
        if (!splitFirstQuoted(args, &panelId, &rest)) return malformed();
        size_t cut = rest.rfind("' '");
        if (cut == std::string::npos) return malformed();
        controlId = rest.substr(0, cut);
        param = rest.substr(cut + 3);
        PanelState* panel = state.panel(panelId);
        Control* control = panel ? panel->find(controlId) : nullptr;
        if (!control) {
            addLine(&state, Direction::Note, "TG of a missing control '" + controlId + "': null reply");
            return 0;
        }
        // A child is asked with "return=<param>". Its empty answer becomes a null reply, whereas
        // an empty value from the control's kind below is sent as an empty text.
        if (control->child) {
            std::string answer = askParent(*control->child->state_, "return=" + param);
            if (answer.empty()) return 0;
            return textReply(state, command, line, answer);
        }
        std::optional<std::string> value = control->kind->get(*control, param);
        if (!value) return 0;
        return textReply(state, command, line, *value);
    }
    if (verb == "HN") {
        std::string text;
        if (!unquote(args, &text)) return malformed();
        state.notifications.push_back(text);
        ComponentState* parent = state.parent;
        // A component without a parent, or below one that is panelOnly, has nobody to handle the
        // event, so the text is kept for the host under the component's path. Otherwise it arrives
        // at the parent as an event of the control that holds this component.
        if (!parent || parent->panelOnly) {
            rootNotifications.push_back(state.path + ": " + text);
            return 0;
        }
        sendControlEvent(*parent, state.parentPanel, state.parentControl, text, options.delivery == Delivery::Nested);
        return 0;
    }
    if (verb == "PI" || verb == "PS" || verb == "PP") {
        std::string panelId, file;
        std::string rest = args;
        // Drops the two position words from the right, leaving the quoted part in the form that PI
        // and PS have: "'7' 'main' 10 20" becomes "'7' 'main'". The position itself is not used.
        if (verb == "PP") {  // PP '<id>' '<file>' <x> <y>
            size_t y = rest.rfind(' ');
            size_t x = y == std::string::npos ? std::string::npos : rest.rfind(' ', y - 1);
            if (x == std::string::npos) return malformed();
            rest = rest.substr(0, x);
        }
        std::string tail;
        // With a single quoted argument the split fails and the whole is taken as the panel id;
        // tail, and so the file, stays empty.
        if (!splitFirstQuoted(rest, &panelId, &tail)) {
            if (!unquote(rest, &panelId)) return malformed();
        }
        file = tail;
        if (verb != "PP") {  // an optional extra follows the file
            // The tail of three arguments is file' 'extra; what follows the cut is not used.
            size_t cut = tail.find("' '");
            if (cut != std::string::npos) file = tail.substr(0, cut);
        }
        PanelState* panel = state.panel(panelId);
        if (!panel) {
            addLine(&state, Direction::Note, "no panel '" + panelId + "'");
            return 0;
        }
        // PP without a file on a loaded panel just shows it again and keeps its controls as they
        // are. The other cases build the panel, after which it is looked up afresh instead of
        // using the pointer from before.
        if (!(verb == "PP" && file.empty() && panel->loaded)) buildPanel(state, panelId, file);
        panel = state.panel(panelId);
        if (verb != "PI") panel->shown = true;
        return 1;
    }
    if (verb == "PR" || verb == "PD") {
        std::string panelId;
        if (!unquote(args, &panelId)) return malformed();
        PanelState* panel = state.panel(panelId);
        if (!panel) {
            addLine(&state, Direction::Note, "no panel '" + panelId + "'");
            return 0;
        }
        // PR touches nothing but the shown mark, so a later PP without a file can bring a loaded
        // panel back.
        if (verb == "PR") panel->shown = false;
        else destroyPanel(state, *panel);
        return 1;
    }
    if (verb == "ES") {
        std::vector<int> n;
        std::vector<std::string> all;
        // Both numbers must be readable before either is stored; otherwise the old size stays and
        // no note is written.
        if (parseNumbers(2, &n, &all)) {
            state.width = n[0];
            state.height = n[1];
        }
        return 0;
    }
    if (verb == "ET") {
        std::vector<std::string> all = words(args);
        // The time is optional and starts at 0, so "ET 5 200" starts timer 5, while "ET 5" and "ET
        // 5 0" both stop it.
        int id = 0, ms = 0;
        if (all.empty() || !parseInt(all[0], &id) || (all.size() > 1 && !parseInt(all[1], &ms))) return malformed();
        if (ms > 0) startTimer(state, id, ms);
        else stopTimer(state, id);
        return 0;
    }
    if (verb == "RR" || verb == "IR" || verb == "GR") {
        std::vector<int> n;
        std::vector<std::string> all;
        if (!parseNumbers(3, &n, &all)) return malformed();
        // The word is compared with its quotes, since words leaves them on. The registration is
        // held under the component's id, by which RU, IU and GU remove it again.
        const bool add = all.size() > 3 && all[3] == "'ADD'";
        const DeviceKind kind = verb == "RR" ? DeviceKind::Router : verb == "IR" ? DeviceKind::Info : DeviceKind::Gpi;
        registrations.add(kind, n[0], state.id, {n[1], n[2]}, add);
        return 0;
    }
    if (verb == "RU" || verb == "IU" || verb == "GU") {
        std::vector<int> n;
        std::vector<std::string> all;
        if (!parseNumbers(1, &n, &all)) return malformed();
        const DeviceKind kind = verb == "RU" ? DeviceKind::Router : verb == "IU" ? DeviceKind::Info : DeviceKind::Gpi;
        registrations.remove(kind, n[0], state.id);
        return 0;
    }
    if (verb == "RP" || verb == "IP" || verb == "GP") {
        std::vector<int> n;
        std::vector<std::string> all;
        if (!parseNumbers(3, &n, &all)) return malformed();
        const DeviceKind kind = verb == "RP" ? DeviceKind::Router : verb == "IP" ? DeviceKind::Info : DeviceKind::Gpi;
        poll(state, kind, n[0], n[1], n[2], command);
        return 0;
    }
    if (verb == "RC") {  // RC <device> <source> <dest> ',<mask>' <flag>
        std::vector<int> n;
        std::vector<std::string> all;
        if (!parseNumbers(3, &n, &all) || all.size() < 5) return malformed();
        std::string mask;
        // The mask is read from the raw arguments, between the first and last quote, because it
        // may hold blanks. The leading comma is dropped: ',0,1' gives 0,1.
        size_t open = args.find('\'');
        size_t close = args.rfind('\'');
        if (open != std::string::npos && close > open) mask = args.substr(open + 1, close - open - 1);
        if (!mask.empty() && mask[0] == ',') mask.erase(0, 1);
        // The command names the source before the destination, but the calls here take the
        // destination first, hence n[2] before n[1]. A model that returns true has dealt with the
        // change itself; without a model, or on false, the host sets the crosspoint directly. IW
        // and GS work the same way.
        DeviceModel* model = modelFor(n[0], n[2]);
        if (model && model->onCrosspoint(*this, n[0], n[2], n[1], mask)) return 0;
        setCrosspoint(n[0], n[2], n[1]);
        return 0;
    }
    if (verb == "IW") {  // IW <device> '<text>' <index> <flag>
        // The text runs from the first quote to the last, so it may hold blanks and quotes. In "12
        // 'a b' 3 0" the opening quote is at 3, and open - 1 leaves the 12 without its blank; the
        // slot, 3, is the first word after the closing quote.
        size_t open = args.find('\'');
        size_t close = args.rfind('\'');
        int device = 0, slot = 0;
        if (open == std::string::npos || close <= open || !parseInt(args.substr(0, open > 0 ? open - 1 : 0), &device))
            return malformed();
        std::vector<std::string> tail = words(args.substr(close + 1));
        if (tail.empty() || !parseInt(tail[0], &slot)) return malformed();
        std::string text = args.substr(open + 1, close - open - 1);
        DeviceModel* model = modelFor(device, slot);
        if (model && model->onSlotWrite(*this, device, slot, text)) return 0;
        setSlot(device, slot, text);
        return 0;
    }
    if (verb == "GS") {  // GS <device> <index> <state> <flag>
        std::vector<int> n;
        std::vector<std::string> all;
        if (!parseNumbers(3, &n, &all)) return malformed();
        DeviceModel* model = modelFor(n[0], n[1]);
        if (model && model->onGpiSet(*this, n[0], n[1], n[2])) return 0;
        setGpi(n[0], n[1], n[2]);
        return 0;
    }
    if (verb == "RN") {
        std::vector<int> n;
        std::vector<std::string> all;
        if (!parseNumbers(3, &n, &all)) return malformed();
        std::string name;
        // A missing name gives a null reply, or, with emptyNameForMissing, a lent buffer, which
        // the component then has to hand back.
        if (!site.devices.name(n[0], n[1], n[2], &name) && !options.emptyNameForMissing) return 0;
        return textReply(state, command, line, name);
    }
    if (verb == "RI") {  // RI <device> <database> '<name>'
        std::vector<int> n;
        std::vector<std::string> all;
        if (!parseNumbers(2, &n, &all)) return malformed();
        // The name runs from the first quote to the end of the arguments, so it may hold blanks.
        // The index is returned as a number and not as a buffer, so there is nothing to hand back,
        // and the transcript's reply is set here instead of in textReply.
        size_t open = args.find('\'');
        std::string name;
        if (open == std::string::npos || !unquote(args.substr(open), &name)) return malformed();
        int index = site.devices.nameIndex(n[0], n[1], name);
        transcript.setReply(line, std::to_string(index));
        return index;
    }
    if (verb == "SD") {
        std::string instance;
        if (!unquote(args, &instance)) return malformed();
        auto it = site.instances.find(instance);
        if (it != site.instances.end())
            return textReply(state, command, line,
                             std::to_string(it->second.device) + " " + std::to_string(it->second.offset));
        // An unknown instance gets a null reply unless the site lists devices for any instance;
        // then its name picks one, with offset 0.
        if (site.anyInstanceDevices.empty()) return 0;
        return textReply(state, command, line, std::to_string(anyInstanceDevice(site, instance)) + " 0");
    }
    if (verb == "SS") {
        std::string instance, param;
        if (!splitFirstQuoted(args, &instance, &param)) return malformed();
        auto it = site.slots.find({instance, param});
        SlotEntry any;
        if (it == site.slots.end()) {
            if (site.anyInstanceDevices.empty()) return 0;
            any.device = anyInstanceDevice(site, instance);
            // The remainder is 0 to 15, so the slot is 1 to 16, and the same param gives the same
            // slot whatever the instance.
            any.slot = 1 + static_cast<int>(nameHash(param) % 16);
        }
        const SlotEntry& e = it == site.slots.end() ? any : it->second;
        return textReply(state, command, line,
                         std::to_string(e.device) + " " + std::to_string(e.slot) + " " + std::to_string(e.offset) +
                             " " + std::to_string(e.type) + " '" + e.text + "'");
    }
    if (verb == "XI") {
        std::string panelId, prefix;
        if (!splitFirstQuoted(args, &panelId, &prefix)) return malformed();
        PanelState* panel = state.panel(panelId);
        std::string ids;
        if (panel)
            for (const auto& control : panel->controls)
                if (control->id.compare(0, prefix.size(), prefix) == 0) ids += (ids.empty() ? "" : ",") + control->id;
        if (ids.empty()) return 0;
        return textReply(state, command, line, ids);
    }
    if (verb == "NA") {
        std::string target;
        if (!unquote(args, &target)) return malformed();
        navigations.push_back(target);
        return 0;
    }
    if (verb == "NIA") {
        std::string target;
        if (!unquote(args, &target)) return malformed();
        // Answers with a plain 1 or 0, so as with RI no buffer is lent.
        int answer = site.navigable.count(target) ? 1 : 0;
        transcript.setReply(line, std::to_string(answer));
        return answer;
    }
    addLine(&state, Direction::Note, "unknown command ignored: " + command);
    return 0;
}

}  // namespace panel_host
