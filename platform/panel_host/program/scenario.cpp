/*
 * Plays a scenario file line by line against a simulated host and returns 0 for passed, 1 for an
 * unmet expectation or a broken host contract, 2 for a scenario that could not be carried out. run
 * hands each line to step, which acts on its first word and passes expect lines to expect. Set-up
 * lines gather in members until host() builds the Host at the first step that needs it; after
 * that, most of them are refused. stepStart_ ties the two halves together: it marks where the last
 * acting step began in the transcript, and expectations about traffic look only from there on.
 */
#include "scenario.h"
#include "scenario_drivers.h"

#include "panel_host/host.h"
#include "panel_host/layout.h"
#include "panel_host/site.h"
#include "panel_host/text_lines.h"
#include "panel_host/whole_number.h"
#include "os.h"

#include <algorithm>
#include <sstream>
#include <memory>
#include <optional>
#include <ostream>

namespace fs = std::filesystem;

namespace panel_host {

namespace {

// The first n words of line (single quotes group) and the rest of the line after them.
bool takeWords(const std::string& line, size_t n, std::vector<std::string>* words, std::string* rest) {
    // "create desk 'my mixer' main" with n = 3 gives create, desk and my mixer, and leaves main as
    // the rest. False means too few words or a quote left open; words then holds those found
    // before.
    words->clear();
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return false;
        if (line[pos] == '\'') {
            size_t end = line.find('\'', pos + 1);
            if (end == std::string::npos) return false;
            words->push_back(line.substr(pos + 1, end - pos - 1));
            pos = end + 1;
        } else {
            size_t end = line.find_first_of(" \t", pos);
            if (end == std::string::npos) end = line.size();
            words->push_back(line.substr(pos, end - pos));
            pos = end;
        }
    }
    // The rest loses its leading blanks only. Quotes in it stay as characters, so a text at the
    // end of a step needs none around its blanks.
    if (rest) {
        size_t start = line.find_first_not_of(" \t", pos);
        *rest = start == std::string::npos ? std::string() : line.substr(start);
    }
    return true;
}

bool globMatch(const std::string& pattern, const std::string& text) {
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and where its run begins in the text; at first the star takes
            // nothing.
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            // A mismatch after a star lets the star take one character more and tries again behind
            // it. For "a*c" on "abcc" the star first takes nothing, then "b", then "bc", and the
            // last c ends both.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Anything but stars left in the pattern found no text to match.
    return p == pattern.size();
}

// One run of one scenario. The set-up members are filled first and read once by host(); the rest
// track the current step.
class ScenarioRun {
public:
    ScenarioRun(const fs::path& file, const RunOptions& options, std::ostream& out, std::ostream& err)
        : file_(file), options_(options), out_(out), err_(err) {}

    // The first step with a status other than 0 ends the run, so later lines are not played.
    int run() {
        // Only a regular file: a folder opens and reads as no steps, a pipe would wait for ever.
        // Read whole before the first step: a read that fails part-way stops the run before
        // anything, rather than after steps that would then pass as a shorter one.
        std::string text, reason;
        if (!readTextFile(file_, &text, &reason)) {
            err_ << file_.string() << ": could not be read (" << reason << ")\n";
            return 2;
        }
        if (!pluginFoldersThere()) return 2;
        std::istringstream in(text);
        TextLines lines(in);
        std::string line;
        while (lines.next(&line)) {
            lineNumber_ = lines.number();
            // Asked before comments are skipped, so a fault in a comment line stops the run too.
            if (const std::string fault = nulByteFault(line); !fault.empty())
                return fail(fault + ": " + lineEcho(line));
            size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            // Kept without its leading blanks: step and expect parse it, and unmet quotes it.
            line_ = line.substr(first);
            ++steps_;
            // Told before the step is played, so that if the step never returns, the last place
            // heard of is the step itself.
            if (options_.stepStarted) options_.stepStarted(file_.string() + ":" + std::to_string(lineNumber_));
            int status = step();
            // A step that failed keeps its own status; the host's errors are asked for only after
            // one that passed.
            if (status == 0) status = hostErrors();
            if (status != 0) {
                if (host_) host_->transcript().flushEcho();
                return status;
            }
        }
        if (steps_ == 0) {  // it would pass, having tested nothing
            lineNumber_ = 1;
            return fail("the scenario has no step");
        }
        // A scenario that only sets things up never builds a host and has nothing to close.
        if (host_) {
            if (options_.stepStarted) options_.stepStarted(file_.string() + ": the end, destroying the components left");
            // What is left is destroyed now, so its closing is part of the printed transcript.
            for (Component* component : host_->components())
                if (component->alive()) host_->destroy(*component);
            host_->transcript().flushEcho();
            // Looked at after the components are destroyed, so a contract broken while closing
            // fails the run as well. Here every violation is printed.
            if (!host_->violations().empty()) {
                for (const auto& v : host_->violations()) err_ << "host contract broken: " << v << "\n";
                return 1;
            }
            // The host is torn down before the line below is printed, so a crash in its teardown
            // cannot follow a "scenario passed".
            host_.reset();
        }
        out_ << "scenario passed: " << file_.string() << "\n";
        return 0;
    }

private:
    // The plug-in folders the run is given are there, as those of site.ini must be: a misspelt
    // one would quietly find nothing. They are taken from where the run starts, before the host
    // works in its panels root.
    bool pluginFoldersThere() {
        // By reference: the absolute path replaces the one given, and host() later reads it from
        // options_.
        for (fs::path& folder : options_.pluginDirs) {
            std::error_code ec;
            folder = fs::absolute(folder, ec);
            const fs::file_status status = fs::status(folder, ec);
            if (fs::is_directory(status)) continue;
            // A folder that is merely missing can set ec too, so the type tells the cases apart.
            // The system's message is added only when the path could not be examined.
            const bool unresolved = ec && status.type() != fs::file_type::not_found;
            err_ << "--plugins " << folder.string() << ": no folder"
                 << (unresolved ? " (cannot be resolved: " + ec.message() + ")" : "") << "\n";
            return false;
        }
        return true;
    }

    // A root component's name is a path of its own: empty, or with the '/' that parts a child's
    // path from its parent's, it would name none or another's child (two live components on one path).
    static std::string rootNameFault(const std::string& usage, const std::string& name) {
        // An empty return means no fault, here and in pluginNameFault. The usage text is passed in
        // because create and root share the check.
        if (name.empty()) return usage + ": the name is empty";
        if (name.find('/') != std::string::npos)
            return "the name '" + lineEcho(name) + "' holds '/', which parts a child's path from its parent's";
        return {};
    }

    // A plug-in is named as create names it: a name holding a folder separator or ending in a
    // shared object's extension would be taken there for a file, and the step naming it would
    // load something else than what it registered.
    static std::string pluginNameFault(const std::string& name) {
        const std::string usage = "plugin <name> <shared object>: ";
        if (name.empty()) return usage + "the name is empty";
        // Both separators are refused on every platform, and the message shows the first one
        // found: '/' for "audio/mixer".
        if (const size_t at = name.find_first_of("/\\"); at != std::string::npos)
            return usage + "the name '" + lineEcho(name) + "' holds '" + name[at] + "', which makes it a file's path";
        if (os::hasPluginExtension(name))
            return usage + "the name '" + lineEcho(name) + "' ends as a shared object's file does, which makes it a file";
        return {};
    }

    // Returns 2 so that a step can end with "return fail(...)". Helpers that return a pointer or a
    // bool call it for the message alone, and their caller then returns 2 without a second one.
    int fail(const std::string& message) {
        err_ << file_.string() << ":" << lineNumber_ << ": " << message << "\n";
        return 2;
    }

    // A fault in a layout the step built, or a plug-in it named that could not be loaded, stops
    // the run: what the site shows is not what it says.
    int hostErrors() {
        if (!host_) return 0;
        // report only moves the two counters forward, so an unchanged sum means that this step
        // brought no new error. With 1 and 0 seen before and 1 and 1 after, the sum goes from 1 to
        // 2 and the run stops.
        const size_t before = layoutErrorsSeen_ + pluginErrorsSeen_;
        report(host_->layoutErrors(), &layoutErrorsSeen_, "layout error: ");
        report(host_->pluginErrors(), &pluginErrorsSeen_, "plug-in not loaded (a stub must be asked for): ");
        return layoutErrorsSeen_ + pluginErrorsSeen_ == before ? 0 : 2;
    }

    void report(const std::vector<std::string>& errors, size_t* seen, const std::string& what) {
        // Starts behind what was already printed: with 3 seen and 5 errors it prints entries 3 and
        // 4 and leaves the counter at 5.
        for (; *seen < errors.size(); ++*seen)
            err_ << file_.string() << ":" << lineNumber_ << ": " << what << errors[*seen] << "\n";
    }

    // The counterpart of fail for a step that was understood but did not hold: it returns 1, not
    // 2. Given a component, it also lists what that one sent since stepStart_, which often shows
    // why.
    int unmet(const std::string& detail, const std::string& component = {}) {
        if (host_) host_->transcript().flushEcho();
        err_ << file_.string() << ":" << lineNumber_ << ": expectation not met: " << lineEcho(line_) << "\n";
        if (!detail.empty()) err_ << "  " << detail << "\n";
        if (host_ && !component.empty()) {
            auto sent = host_->transcript().sent(component, stepStart_);
            err_ << "  " << component << " sent since the last step:" << (sent.empty() ? " nothing" : "") << "\n";
            for (const auto& text : sent) err_ << "    " << text << "\n";
        }
        return 1;
    }

    // Builds the host on first use and returns the same one afterwards. This call ends the set-up:
    // site, option and site data lines are refused or treated differently once host_ is set.
    Host& host() {
        if (!host_) {
            if (!site_) loadSite(options_.site);
            // A copy, so --nested is added to what the option lines chose; either of them is
            // enough.
            HostOptions hostOptions = hostOptions_;
            if (options_.nested) hostOptions.delivery = Delivery::Nested;
            hostOptions.keepPluginsLoaded = options_.keepPluginsLoaded;
            // site_ still counts as set after the move, so it is not loaded again, but its
            // contents are gone. The code that applies data lines to it therefore runs only while
            // host_ is null.
            Site site = std::move(*site_);
            // The folders of --plugins go in front of the site's own and keep their order: A and B
            // given with a site's C make A, B, C.
            site.pluginDirs.insert(site.pluginDirs.begin(), options_.pluginDirs.begin(), options_.pluginDirs.end());
            // From here on relative paths start at the last panels root. The scenario's path and
            // the --plugins folders were made absolute before this point for that reason.
            if (!site.panelRoots.empty()) workingDirectory_.emplace(site.panelRoots.back());
            host_ = std::make_unique<Host>(std::move(site), hostOptions);
            if (!options_.quiet) host_->transcript().echoTo(&out_);
            // Stubs and plug-ins named so far are handed over before the caller can create a
            // component that needs them.
            for (const auto& name : stubs_) host_->useStub(name);
            for (const auto& [name, path] : plugins_) host_->usePlugin(name, path);
        }
        return *host_;
    }

    // Replaces site_ as a whole, so data lines applied earlier do not survive a later site line.
    // Errors are printed here and false returned, though site_ is set even then. An empty folder
    // stands for a site of just the default panels root and plug-in folder.
    bool loadSite(const fs::path& folder) {
        if (folder.empty()) {
            site_ = Site();
            site_->panelRoots.push_back(defaultPanelsRoot());
            site_->pluginDirs.push_back(defaultPluginDir());
            return true;
        }
        std::vector<std::string> errors;
        site_ = Site::load(folder, &errors);
        for (const auto& error : errors) err_ << "site: " << error << "\n";
        return errors.empty();
    }

    // Null after the message is printed, so the caller only returns 2. A destroyed component is
    // returned as well, which lets expectations look at it.
    Component* component(const std::string& path) {
        Component* found = host().find(path);
        if (!found) fail("no component '" + lineEcho(path) + "'");
        return found;
    }

    // A component a step acts on: it must be alive (what was destroyed can be looked at only).
    Component* liveComponent(const std::string& path) {
        Component* found = component(path);
        if (found && !found->alive()) {
            fail("the component '" + lineEcho(path) + "' is destroyed");
            return nullptr;
        }
        return found;
    }

    // The component an operator's step acts on, with the control there (a misspelt control would
    // only leave a note in the transcript). A disabled, hidden or not shown one is left to the
    // host, which refuses the action as a panel would.
    Component* operatedComponent(const std::string& path, const std::string& panel, const std::string& control) {
        // Later code may use the control without a null check, because a missing one ends the step
        // here.
        Component* found = liveComponent(path);
        if (found && !found->control(panel, control)) {
            fail("no control '" + lineEcho(control) + "' on panel " + lineEcho(panel) + " of '" + lineEcho(path) + "'");
            return nullptr;
        }
        return found;
    }

    // The first n words of text and nothing after them.
    static bool exactWords(const std::string& text, size_t n, std::vector<std::string>* words) {
        // Trailing blanks do no harm, since takeWords skips them before it sets the rest: "advance
        // 5 " passes and "advance 5 6" does not. Given line_, n counts the verb too.
        std::string rest;
        return takeWords(text, n, words, &rest) && rest.empty();
    }

    // Whole numbers that fit 32 bits, nothing else ("5x" and "12.9" are none): false after
    // failing the step.
    bool numbers(std::initializer_list<std::pair<const std::string*, int*>> wanted) {
        // Stops at the first text that is no number, so one message is printed; outputs before it
        // are already written.
        for (const auto& [text, out] : wanted)
            if (!parseInt(*text, out)) {
                fail(notAWholeNumber(*text));
                return false;
            }
        return true;
    }

    // The order of the tests matters: site comes before the site is loaded by default, expect
    // before stepStart_ moves, and data lines are told apart by whether the host exists yet.
    int step() {
        std::vector<std::string> w;
        std::string rest;
        // run passes no blank line, so the first word can be missing only because its quote is
        // left open.
        if (!takeWords(line_, 1, &w, &rest)) return fail("step not understood (a quote is not closed): " + lineEcho(line_));
        // Copied because w is refilled below. When line_ is split again, w[0] is the verb once
        // more and the arguments begin at w[1].
        const std::string verb = w[0];
        if (verb == "site") {
            if (host_) return fail("site must come before the first component");
            // An empty folder would quietly name the scenario's own folder.
            if (rest.empty()) return fail("site <folder>: no folder given");
            // The whole rest is the folder, blanks included: "site my site" names "my site", taken
            // from the scenario's own folder.
            fs::path folder = rest;
            if (folder.is_relative()) folder = file_.parent_path() / folder;
            if (!loadSite(folder)) return fail("the site " + folder.string() + " has errors (above)");
            return 0;
        }
        // These three only queue choices, so a site line may still follow them. Any other verb
        // settles the site now, from --site or the defaults.
        const bool setsUp = verb == "option" || verb == "stub" || verb == "plugin";
        if (!site_ && !setsUp && !loadSite(options_.site))
            return fail("the site " + options_.site.string() + " has errors (above)");
        // Leaves before stepStart_ is set, so several expectations in a row all judge the same
        // step.
        if (verb == "expect") return expect(rest);
        // With 12 entries in the transcript this is 12; if a press then adds three, the
        // expectations after it look at entries 12 to 14. Without a host it is 0.
        stepStart_ = host_ ? host_->transcript().size() : 0;

        if (verb == "option") {
            // host() has copied the options by then, so a later change would have no effect.
            if (host_) return fail("options must come before the first component");
            if (rest == "nested") hostOptions_.delivery = Delivery::Nested;
            else if (rest == "empty-names") hostOptions_.emptyNameForMissing = true;
            else if (rest == "poll-all") hostOptions_.pollAnswersAllRegistered = true;
            else if (rest == "no-list-events") hostOptions_.listSelectionEvents = false;
            else return fail("unknown option '" + lineEcho(rest) + "'");
            return 0;
        }
        if (verb == "stub") {
            stubs_.push_back(rest);
            // Before the host exists the name waits in stubs_ for host() to pass on; afterwards it
            // goes there directly. Plug-in lines below work the same way.
            if (host_) host_->useStub(rest);
            return 0;
        }
        if (verb == "plugin") {
            if (!exactWords(line_, 3, &w)) return fail("plugin <name> <shared object>");
            if (const std::string fault = pluginNameFault(w[1]); !fault.empty()) return fail(fault);
            fs::path path = w[2];
            // Relative to the scenario's folder and not to the working directory, which host()
            // moves.
            if (path.is_relative()) path = file_.parent_path() / path;
            std::error_code ec;
            if (!fs::is_regular_file(path, ec))
                return fail("no shared object " + lineEcho(path.string()) + " (not a regular file)");
            plugins_.emplace_back(w[1], path);
            if (host_) host_->usePlugin(w[1], path);
            return 0;
        }
        // Without a host these lines describe the site. Once it runs, the first three are refused
        // below, while a device fact becomes a change the driver makes.
        if (!host_ && (verb == "instance" || verb == "slot" || verb == "navigable" || DeviceFact::isFact(verb))) {
            std::string error;
            if (!site_->applyDataLine(line_, &error)) return fail(error);
            return 0;
        }
        if (verb == "driver") {  // a driver process: declared with the site, or acting once the host runs
            std::string error;
            if (!host_) {
                if (!site_) loadSite(options_.site);
                return site_->applyDataLine(line_, &error) ? 0 : fail(error);
            }
            // The same verb has two readers: the site while it is being described, the running
            // host afterwards.
            return runDriverStep(host(), line_, &error) ? 0 : fail(error);
        }
        if (verb == "instance" || verb == "slot" || verb == "navigable")
            return fail(verb + " lines must come before the first component");
        if (DeviceFact::isFact(verb)) {  // a driver's change, reaching registered components
            DeviceFact fact;
            std::string error;
            // The line is read in full before the host is touched, so a malformed one changes
            // nothing.
            if (!DeviceFact::read(line_, &fact, &error)) return fail(error);
            switch (fact.kind) {
            case DeviceFact::Kind::Crosspoint: host().setCrosspoint(fact.device, fact.index, fact.value); break;
            case DeviceFact::Kind::Info: host().setSlot(fact.device, fact.index, fact.text); break;
            case DeviceFact::Kind::Gpi: host().setGpi(fact.device, fact.index, fact.value); break;
            case DeviceFact::Kind::Name: host().setName(fact.device, fact.index, fact.value, fact.text); break;
            }
            return 0;
        }
        if (verb == "create") {
            if (!exactWords(line_, 4, &w)) return fail("create <name> <plug-in> <folder>");
            if (const std::string fault = rootNameFault("create <name> <plug-in> <folder>", w[1]); !fault.empty())
                return fail(fault);
            // The host takes plug-in, folder and name, while the step writes the name first.
            Component& made = host().create(w[2], w[3], w[1]);
            // A path other than the name asked for is the sign that the name was taken.
            if (made.path() != w[1]) return fail("a component named '" + lineEcho(w[1]) + "' exists already");
            return 0;
        }
        if (verb == "root") {
            if (!exactWords(line_, 3, &w)) return fail("root <name> <layout file>");
            if (const std::string fault = rootNameFault("root <name> <layout file>", w[1]); !fault.empty())
                return fail(fault);
            // Faults in the layout do not show here; run finds them through hostErrors right after
            // the step.
            host().showRootPanel(w[2], w[1]);
            return 0;
        }
        if (verb == "advance") {
            // Bounded, so that a mistyped count cannot run repeating timers for ever.
            const std::string usage = "advance takes 0 to " + std::to_string(Host::maxAdvanceMs) + " milliseconds";
            if (!exactWords(line_, 2, &w)) return fail(usage);
            const std::string& count = w[1];
            // An empty count can come from a pair of quotes. Eighteen digits at most keep stoll
            // from throwing, so the limit below is compared with a true value.
            if (count.empty() || count.size() > 18 || count.find_first_not_of("0123456789") != std::string::npos)
                return fail(usage);
            const int64_t ms = std::stoll(count);
            if (ms > Host::maxAdvanceMs) return fail(usage);
            host().advance(ms);
            return 0;
        }
        if (verb == "parent" || verb == "emit" || verb == "destroy") {
            // destroy takes nothing after the component; parent and emit pass on the rest of the
            // line as it stands, even when empty.
            if (verb == "destroy" ? !exactWords(line_, 2, &w) : !takeWords(line_, 2, &w, &rest))
                return fail(verb + " <component>" + (verb == "destroy" ? "" : " <text>"));
            Component* c = liveComponent(w[1]);
            if (!c) return 2;
            // The answer stays until the next parent step, so unlike traffic it can still be
            // checked after other steps.
            if (verb == "parent") lastAnswer_ = c->parent(rest);
            if (verb == "emit") c->emit(rest);
            if (verb == "destroy") host().destroy(*c);
            return 0;
        }
        if (verb == "press" || verb == "release" || verb == "click") {
            if (!exactWords(line_, 4, &w)) return fail(verb + " <component> <panel> <control>");
            Component* c = operatedComponent(w[1], w[2], w[3]);
            if (!c) return 2;
            if (verb == "press") c->press(w[2], w[3]);
            if (verb == "release") c->release(w[2], w[3]);
            if (verb == "click") c->click(w[2], w[3]);
            return 0;
        }
        if (verb == "event" || verb == "select" || verb == "type") {
            // The text is the raw rest of the line: an entry Studio 1 is written without quotes,
            // as quotes would count as part of it.
            if (!takeWords(line_, 4, &w, &rest)) return fail(verb + " <component> <panel> <control> <text>");
            Component* c = operatedComponent(w[1], w[2], w[3]);
            if (!c) return 2;
            // Refers into the control's own list, so it is used only before the action below,
            // which may change that list.
            const std::vector<std::string>& items = c->control(w[2], w[3])->items;
            // Checked first, so a misspelt entry fails the scenario with 2 and the component never
            // sees the selection.
            if (verb == "select" && std::find(items.begin(), items.end(), rest) == items.end())
                return fail("the list '" + lineEcho(w[3]) + "' of '" + lineEcho(w[1]) + "' holds no entry '" +
                            lineEcho(rest) + "'");
            if (verb == "event") c->event(w[2], w[3], rest);
            if (verb == "select") c->select(w[2], w[3], rest);
            if (verb == "type") c->type(w[2], w[3], rest);
            return 0;
        }
        return fail("step not understood: " + lineEcho(line_));
    }

    // Gets the text after the word expect, so w[0] is the kind and the arguments follow it.
    // Returns 0 when it holds, 1 through unmet, and 2 when the line itself is wrong.
    int expect(const std::string& what) {
        std::vector<std::string> w;
        std::string rest;
        if (!takeWords(what, 1, &w, &rest)) return fail("expect what?");
        const std::string kind = w[0];
        // Builds the host if no step has yet, so an expectation also ends the set-up: option and
        // site lines after it are refused.
        Host& h = host();
        if (kind == "sent" || kind == "sent-like" || kind == "silent" || kind == "debug" || kind == "notify") {
            if (!takeWords(what, 2, &w, &rest)) return fail("expect " + kind + " <component> ...");
            // Not liveComponent: what a component sent while it was being destroyed can still be
            // checked.
            Component* c = component(w[1]);
            if (!c) return 2;
            const std::string& path = c->path();
            if (kind == "silent") {
                if (!rest.empty()) return fail("expect silent <component>");
                auto sent = h.transcript().sent(path, stepStart_);
                return sent.empty() ? 0 : unmet("it sent " + std::to_string(sent.size()) + " commands", path);
            }
            if (kind == "debug") {
                // Part of a line is enough. With no text given, any debug line since the step will
                // do.
                for (const auto& text : h.transcript().debug(path, stepStart_))
                    if (text.find(rest) != std::string::npos) return 0;
                return unmet("no such debug line since the last step", path);
            }
            if (kind == "notify") {
                // A notification stands in the transcript as a command with HN and quotes around
                // the text, so "ready" is looked for as HN 'ready'.
                for (const auto& text : h.transcript().sent(path, stepStart_))
                    if (text == "HN '" + rest + "'") return 0;
                return unmet("no such notification since the last step", path);
            }
            // One fitting command is enough, wherever it stands among those sent since the step.
            // sent wants the whole text equal, sent-like takes a pattern with stars.
            for (const auto& text : h.transcript().sent(path, stepStart_))
                if (kind == "sent" ? text == rest : globMatch(rest, text)) return 0;
            return unmet("", path);
        }
        if (kind == "property") {
            if (!takeWords(what, 5, &w, &rest)) return fail("expect property <component> <panel> <control> <name> <value>");
            Component* c = component(w[1]);
            if (!c) return 2;
            // The value is the rest of the line, so it may hold blanks; left out, it asks for an
            // empty property.
            std::string value = c->property(w[2], w[3], w[4]);
            return value == rest ? 0 : unmet("the property is '" + value + "'");
        }
        if (kind == "enabled" || kind == "disabled" || kind == "visible" || kind == "hidden") {
            if (!exactWords(what, 4, &w)) return fail("expect " + kind + " <component> <panel> <control>");
            Component* c = component(w[1]);
            if (!c) return 2;
            // Asked first, so that a misspelt control does not pass as disabled or hidden.
            if (!c->control(w[2], w[3])) return unmet("no such control");
            bool holds = kind == "enabled"    ? c->enabled(w[2], w[3])
                         : kind == "disabled" ? !c->enabled(w[2], w[3])
                         : kind == "visible"  ? c->visible(w[2], w[3])
                                              : !c->visible(w[2], w[3]);
            return holds ? 0 : unmet("");
        }
        if (kind == "answer") {  // answers of several lines are written with \n between them
            std::string expected;
            for (size_t i = 0; i < rest.size(); ++i) {
                if (rest.compare(i, 2, "\\n") == 0) {
                    expected += '\n';
                    ++i;
                } else {
                    expected += rest[i];
                }
            }
            return lastAnswer_ == expected ? 0 : unmet("the answer was '" + lastAnswer_ + "'");
        }
        if (kind == "crosspoint" || kind == "gpi") {
            if (!exactWords(what, 4, &w)) return fail("expect " + kind + " <device> <index> <value>");
            int device = 0, index = 0, expected = 0, value = 0;
            if (!numbers({{&w[1], &device}, {&w[2], &index}, {&w[3], &expected}})) return 2;
            const bool known = kind == "crosspoint" ? h.devices().crosspoint(device, index, &value)
                                                    : h.devices().gpi(device, index, &value);
            // value starts at 0, so without known an expected 0 would pass for a crosspoint or
            // input that has no state at all.
            if (known && value == expected) return 0;
            return unmet(known ? "it is " + std::to_string(value) : "it has no state");
        }
        if (kind == "slot") {
            if (!takeWords(what, 3, &w, &rest)) return fail("expect slot <device> <slot> <text>");
            int device = 0, slot = 0;
            if (!numbers({{&w[1], &device}, {&w[2], &slot}})) return 2;
            std::string text;
            // A slot the devices do not know is unmet even when the expected text is empty.
            if (h.devices().slot(device, slot, &text) && text == rest) return 0;
            return unmet("the slot holds '" + text + "'");
        }
        if (kind == "panel") {
            if (!takeWords(what, 3, &w, &rest)) return fail("expect panel <component> <panel> <file>");
            Component* c = component(w[1]);
            if (!c) return 2;
            return c->panelFile(w[2]) == rest ? 0 : unmet("the panel holds '" + c->panelFile(w[2]) + "'");
        }
        if (kind == "driver" || kind == "driver-silent") {  // requests a driver received since the last step
            if (kind == "driver" ? !takeWords(what, 2, &w, &rest) : !exactWords(what, 2, &w))
                return fail("expect " + kind + " <device>" + (kind == "driver" ? " <request>" : ""));
            int device = 0;
            if (!numbers({{&w[1], &device}})) return 2;
            auto requests = driverRequests(h.transcript(), device, stepStart_);
            std::string got;
            // Collected once for both kinds, each request on a line of its own, because
            // driver-silent shows the same list when it fails.
            for (const auto& text : requests) got += "\n    " + text;
            if (kind == "driver-silent") return requests.empty() ? 0 : unmet("it received:" + got);
            for (const auto& text : requests)
                if (text == rest) return 0;
            return unmet("it received:" + (got.empty() ? std::string(" nothing") : got));
        }
        if (kind == "no-violations") {
            if (!rest.empty()) return fail("expect no-violations");
            // Counts from the start of the run, not from the last step. Only the first violation
            // is shown here.
            if (h.violations().empty()) return 0;
            return unmet(h.violations().front());
        }
        return fail("unknown expectation '" + lineEcho(kind) + "'");
    }

    fs::path file_;
    RunOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    // Unset until a site line or the first step that is not option, stub or plugin; host() moves
    // its contents out.
    std::optional<Site> site_;
    HostOptions hostOptions_;
    std::vector<std::string> stubs_;
    std::vector<std::pair<std::string, fs::path>> plugins_;
    // Declared before host_, so that the host is destroyed first, while its working directory
    // still holds.
    std::optional<ScopedWorkingDirectory> workingDirectory_;
    std::unique_ptr<Host> host_;
    std::string line_;
    std::string lastAnswer_;
    int lineNumber_ = 0;
    // How many of the host's layout and plug-in errors were already printed; hostErrors compares
    // their sum before and after a step.
    size_t layoutErrorsSeen_ = 0;
    size_t pluginErrorsSeen_ = 0;
    int steps_ = 0;
    // The transcript index at which the last step other than site or expect began.
    size_t stepStart_ = 0;
};

}  // namespace

int runScenario(const fs::path& file, const RunOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Made absolute while the caller's working directory still holds, because host() changes it
    // and the path is later used for messages and for relative folders. If that fails, the path is
    // used as given.
    const fs::path absolute = fs::absolute(file, ec);
    ScenarioRun run(ec ? file : absolute, options, out, err);
    return run.run();
}

}  // namespace panel_host
