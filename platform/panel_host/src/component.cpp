/*
 * Lets a caller act on one simulated component from outside, as its operator, parent or timer
 * would, and look at what came of it. Actions are passed to Host::Impl, and those that reach the
 * component from here call pump afterwards, before they return. Queries read the component's state
 * directly. select and type first ask whether the control can be operated and leave a note when
 * refused, while forceEvent, timer and raw go ahead without asking. What the component sends
 * meanwhile is collected in its state, where sent, takeSent and notifications find it.
 */
#include "host_internal.h"

#include <stdexcept>

namespace panel_host {

const std::string& Component::path() const { return state_->path; }
const std::string& Component::plugin() const { return state_->plugin; }
const std::string& Component::folder() const { return state_->folder; }
bool Component::alive() const { return state_->alive; }
bool Component::isStub() const { return state_->stub; }

// Delivers a text as the parent would and returns the answer, which is already copied when pump
// runs. An empty answer leaves no note.
std::string Component::parent(const std::string& text) {
    Host::Impl& impl = *host_->impl_;
    std::string answer = impl.askParent(*state_, text);
    if (!answer.empty()) impl.addLine(state_, Direction::Note, "answer: " + answer);
    impl.pump();
    return answer;
}

bool Component::press(const std::string& panel, const std::string& control) {
    // The control's "event" property replaces the word button: with key there, the text is
    // "key=pressed". A missing control or an empty property gives "button=pressed", and
    // operatorEvent decides what becomes of it.
    const Control* c = this->control(panel, control);
    std::string name = c && !c->property("event").empty() ? c->property("event") : "button";
    return host_->impl_->operatorEvent(*state_, panel, control, name + "=pressed");
}

bool Component::release(const std::string& panel, const std::string& control) {
    // Looked up anew and not taken over from press, since the component may have changed the
    // control or its panel in answer to the press.
    const Control* c = this->control(panel, control);
    std::string name = c && !c->property("event").empty() ? c->property("event") : "button";
    return host_->impl_->operatorEvent(*state_, panel, control, name + "=released");
}

bool Component::click(const std::string& panel, const std::string& control) {
    // The release is not sent when the press returned false.
    return press(panel, control) && release(panel, control);
}

bool Component::event(const std::string& panel, const std::string& control, const std::string& eventText) {
    return host_->impl_->operatorEvent(*state_, panel, control, eventText);
}

bool Component::select(const std::string& panel, const std::string& list, const std::string& entry) {
    Host::Impl& impl = *host_->impl_;
    PanelState* p = state_->panel(panel);
    Control* c = p ? p->find(list) : nullptr;
    std::string why;
    // This check must come first: c may be null up to here and is used without a test below.
    if (!impl.operable(*state_, panel, list, &why)) {
        impl.addLine(state_, Direction::Note, "refused selection of '" + entry + "' in '" + list + "': " + why);
        return false;
    }
    // The entry is selected before the event goes out, so a component that reads the list while
    // handling the event finds the new selection. An unknown entry sends no event.
    if (!ListKind::selectText(*c, entry)) {
        impl.addLine(state_, Direction::Note, "list '" + list + "' holds no entry '" + entry + "'");
        return false;
    }
    impl.sendControlEvent(*state_, panel, list, "selection=" + entry, false);
    impl.pump();
    return true;
}

bool Component::type(const std::string& panel, const std::string& keyboard, const std::string& text) {
    Host::Impl& impl = *host_->impl_;
    std::string why;
    if (!impl.operable(*state_, panel, keyboard, &why)) {
        impl.addLine(state_, Direction::Note, "refused typing on '" + keyboard + "': " + why);
        return false;
    }
    Control* c = state_->panel(panel)->find(keyboard);
    // Stored before the event for the same reason as in select. The event is sent only if the
    // control asks for it with notify.released set to "true"; otherwise the text just waits in the
    // property, and the result is still true.
    c->properties["text"] = text;
    impl.addLine(state_, Direction::Note, "typed '" + text + "' on '" + keyboard + "'");
    if (c->property("notify.released") == "true") impl.sendControlEvent(*state_, panel, keyboard, "button=released", false);
    impl.pump();
    return true;
}

void Component::timer(int id) {
    Host::Impl& impl = *host_->impl_;
    impl.addLine(state_, Direction::Delivered, "timer " + std::to_string(id));
    // The id itself travels in the pointer argument; it is not an address. Whether the timer was
    // started is not checked, so any id can be fired.
    impl.call(*state_, reinterpret_cast<void*>(static_cast<intptr_t>(id)), kelmTimer);
    impl.pump();
}

void Component::forceEvent(const std::string& panel, const std::string& control, const std::string& eventText) {
    // Goes straight to the delivery, past operatorEvent, so the caller gets no result that tells
    // whether the event was accepted.
    host_->impl_->deliverControlEvent(*state_, panel, control, eventText);
    host_->impl_->pump();
}

intptr_t Component::raw(void* data, int type) {
    Host::Impl& impl = *host_->impl_;
    intptr_t result = impl.call(*state_, data, type);
    // The answer to a kelmParent call is a buffer, handed back to the component at once. The value
    // returned to the caller then only tells null from not null and must not be read through.
    if (type == kelmParent && result) impl.call(*state_, reinterpret_cast<void*>(result), kelmRelease);
    impl.pump();
    return result;
}

std::vector<std::string> Component::sent() const { return state_->sent; }

std::vector<std::string> Component::takeSent() {
    // Gives only what was sent since the last call: after three commands it returns three, and
    // after two more just those two. The full list stays for sent, which does not move the cursor.
    std::vector<std::string> out(state_->sent.begin() + static_cast<std::ptrdiff_t>(state_->takeCursor),
                                 state_->sent.end());
    state_->takeCursor = state_->sent.size();
    return out;
}

std::vector<std::string> Component::notifications() const { return state_->notifications; }

std::vector<std::string> Component::debug() const { return host_->impl_->transcript.debug(state_->path); }

const Control* Component::control(const std::string& panel, const std::string& id) const {
    // A missing panel and a missing control both give null. The queries built on this turn that
    // into an empty text, false or null, so a false from enabled or visible can also mean that
    // there is no such control.
    PanelState* p = state_->panel(panel);
    return p ? p->find(id) : nullptr;
}

std::string Component::property(const std::string& panel, const std::string& control, const std::string& name) const {
    const Control* c = this->control(panel, control);
    return c ? c->property(name) : std::string();
}

bool Component::enabled(const std::string& panel, const std::string& control) const {
    const Control* c = this->control(panel, control);
    return c && c->enabled;
}

bool Component::visible(const std::string& panel, const std::string& control) const {
    const Control* c = this->control(panel, control);
    return c && c->visible;
}

std::vector<std::string> Component::controlIds(const std::string& panel) const {
    std::vector<std::string> ids;
    if (PanelState* p = state_->panel(panel))
        for (const auto& c : p->controls) ids.push_back(c->id);
    return ids;
}

std::string Component::panelFile(const std::string& panel) const {
    PanelState* p = state_->panel(panel);
    return p && p->loaded ? p->file : std::string();
}

bool Component::panelShown(const std::string& panel) const {
    PanelState* p = state_->panel(panel);
    // The shown mark alone is not enough: a panel that is not loaded counts as not shown, just as
    // panelFile gives no file for it.
    return p && p->loaded && p->shown;
}

bool Component::timerRunning(int id) const { return state_->timers.count(id) > 0; }
int Component::width() const { return state_->width; }
int Component::height() const { return state_->height; }

Component* Component::findChild(const std::string& control, const std::string& panel) const {
    const Control* c = this->control(panel, control);
    return c ? c->child : nullptr;
}

Component& Component::child(const std::string& control, const std::string& panel) const {
    Component* found = findChild(control, panel);
    // For callers that need the child to be there; findChild is the one to use when null is an
    // acceptable result.
    if (!found) throw std::out_of_range(state_->path + " has no child in control '" + control + "' of panel " + panel);
    return *found;
}

void Component::emit(const std::string& text) {
    Host::Impl& impl = *host_->impl_;
    if (!state_->alive) {
        impl.addLine(state_, Direction::Note, "a destroyed component cannot send HN '" + text + "'");
        return;
    }
    // Takes the same way as an HN from the component itself, so it is recorded in sent and
    // notifications and reaches the parent. The text is put between quotes unchanged, so a quote
    // inside it is reported by the quote check.
    impl.onCommand(*state_, ("HN '" + text + "'").c_str());
    impl.pump();
}

std::vector<std::string> Component::received() const { return state_->received; }

void Component::answer(const std::string& param, const std::string& value) {
    setStubAnswer(state_->object, param, value);
}

}  // namespace panel_host
