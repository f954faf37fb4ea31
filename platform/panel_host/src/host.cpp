// The simulator's public face (Host) and the host's own records: its state is made and put
// away here, and every other file of the host writes its notes, faults and debug lines through
// these. What the host does lives beside it: component_life.cpp and panels.cpp (components and
// their panels), delivery.cpp (calls into components, the queue, virtual time), device_state.cpp
// (devices and revertives), commands.cpp (what components ask of it).
#include "host_internal.h"

#include "drivers_internal.h"

#include "kelm_win32.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace panel_host {

// ---- debug output -----------------------------------------------------------------------------
// One sink serves the process; with several hosts alive (a test may hold two), the newest one
// records the debug lines, and the one before it takes over again when it goes.

namespace {

std::vector<Host::Impl*>& liveHosts() {
    static std::vector<Host::Impl*> hosts;
    return hosts;
}

}  // namespace

void attachDebugOutput(Host::Impl* impl) {
    // Only the first live host sets the sink. It captures no host and looks for the newest at each
    // line, so it need not be set again as hosts come and go.
    if (liveHosts().empty())
        kelm_win32::setDebugSink([](const char* text) {
            if (!liveHosts().empty()) liveHosts().back()->onDebug(text);
        });
    liveHosts().push_back(impl);
}

void detachDebugOutput(Host::Impl* impl) {
    auto& hosts = liveHosts();
    // Hosts may go in any order, so this one is removed wherever it stands in the list, not just
    // from the end.
    hosts.erase(std::remove(hosts.begin(), hosts.end(), impl), hosts.end());
    if (hosts.empty()) kelm_win32::setDebugSink({});
}

// ---- Impl: construction ------------------------------------------------------------------------

Host::Impl::Impl(Host* owner, Site siteIn, HostOptions opts)
    : host(owner), site(std::move(siteIn)), options(std::move(opts)) {
    // The variables are set before any driver or component is made, so their code finds them from
    // the start.
    for (const auto& [key, value] : site.environment) {
        environment.set(key, value);
    }
    attachDebugOutput(this);
    attachLocalClock(this);
    drivers = std::make_unique<DriverPool>(this);
    for (const DriverSpec& spec : site.drivers) drivers->add(spec);
}

Host::Impl::~Impl() {
    // The window hooks read running and components through the pool, so it must go while those
    // members exist. Doing it before the two detach calls also lets debug lines written meanwhile
    // reach this host.
    drivers.reset();
    detachLocalClock(this);
    detachDebugOutput(this);
}

// ---- records -------------------------------------------------------------------------------------

void Host::Impl::addLine(ComponentState* state, Direction direction, std::string text) {
    TranscriptLine line;
    line.timeMs = clock;
    // A line without a state is the host's own and leaves the component empty.
    if (state) line.component = state->path;
    line.direction = direction;
    line.text = std::move(text);
    transcript.add(std::move(line));
}

// The list entry gets the component's path in front, because a plain string has no other place for
// it; the transcript line carries the path in its own field. The two error lists below hold the
// bare text.
void Host::Impl::violation(const std::string& text, ComponentState* state) {
    violations.push_back((state ? state->path + ": " : std::string()) + text);
    addLine(state, Direction::Note, "contract: " + text);
}

void Host::Impl::layoutError(const std::string& text, ComponentState* state) {
    layoutErrors.push_back(text);
    addLine(state, Direction::Note, "layout: " + text);
}

void Host::Impl::pluginError(const std::string& text, ComponentState* state) {
    pluginErrors.push_back(text);
    addLine(state, Direction::Note, text);
}

void Host::Impl::onDebug(const char* text) {
    // The innermost running component is taken as the writer. A window procedure counts too, since
    // enteringWindow puts the window's owner on this stack. A null text becomes an empty line.
    addLine(running.empty() ? nullptr : running.back(), Direction::Debug, text ? text : "");
}

// ---- Host ---------------------------------------------------------------------------------------------

Host::Host(Site site, HostOptions options) : impl_(std::make_unique<Impl>(this, std::move(site), std::move(options))) {}

// Works while impl_ is still whole, because components' closing code calls back into the host. The
// loop needs destroyComponent to leave entries in the map and only mark them as no longer alive.
Host::~Host() {
    for (auto& [id, state] : impl_->components)
        if (state->alive && !state->parent) impl_->destroyComponent(*state);
    // Deliveries still waiting, also those queued by the closing components, are dropped without
    // being run.
    impl_->queue.clear();
    // Text replies that components never gave back are still the host's to free.
    for (auto& [buffer, owner] : impl_->replies) delete[] buffer;
    impl_->replies.clear();
}

Component& Host::create(const std::string& plugin, const std::string& folder, const std::string& name) {
    // Without a name, the last part of the folder is used, or of the plug-in when there is no
    // folder: "panels/mixer" gives "mixer". uniqueRootPath then settles the path.
    std::string wanted = name.empty() ? fs::path(folder.empty() ? plugin : folder).filename().string() : name;
    ComponentState& state = impl_->createComponent(plugin, folder, impl_->uniqueRootPath(wanted), true, nullptr, "", "");
    // What the new component queued while it was made is delivered before the caller gets it.
    impl_->pump();
    return *state.handle;
}

// Differs from create only in the false passed for withHost.
Component& Host::createWithoutHost(const std::string& plugin, const std::string& folder, const std::string& name) {
    std::string wanted = name.empty() ? fs::path(folder.empty() ? plugin : folder).filename().string() : name;
    ComponentState& state = impl_->createComponent(plugin, folder, impl_->uniqueRootPath(wanted), false, nullptr, "", "");
    impl_->pump();
    return *state.handle;
}

// Makes a state with no plug-in and no folder, just to own the panel, so that the panel can be
// handled like any component's.
Component& Host::showRootPanel(const std::string& layoutFile, const std::string& name) {
    ComponentState& state = impl_->newState(impl_->uniqueRootPath(name), "", "");
    state.panelOnly = true;
    state.hasHost = false;
    impl_->addLine(&state, Direction::Delivered, "show root panel '" + layoutFile + "'");
    impl_->buildPanel(state, "1", layoutFile);
    // Panel ids run from "1" to "4" and the array from 0, so this is the panel built as "1".
    state.panels[0].shown = true;
    impl_->pump();
    return *state.handle;
}

void Host::destroy(Component& component) {
    impl_->destroyComponent(*component.state_);
    impl_->pump();
}

// A living component comes before a destroyed one of the same path, and the first made before
// later ones. A destroyed component is still returned when none lives, so its records can be read;
// null means the path was never used.
Component* Host::find(const std::string& path) {
    auto named = impl_->byPath.find(path);
    if (named == impl_->byPath.end()) return nullptr;
    if (!named->second.alive.empty()) return named->second.alive.front()->handle.get();
    return named->second.firstDestroyed ? named->second.firstDestroyed->handle.get() : nullptr;
}

// Listed in the order of their ids. With aliveOnly false the destroyed ones are included, as their
// states stay in the map.
std::vector<Component*> Host::components(bool aliveOnly) {
    std::vector<Component*> out;
    for (auto& [id, state] : impl_->components)
        if (!aliveOnly || state->alive) out.push_back(state->handle.get());
    return out;
}

int64_t Host::now() const { return impl_->clock; }
void Host::advance(int64_t ms) { impl_->advance(ms); }
void Host::runUntilIdle() { impl_->pump(); }

// The note goes in first, so the transcript shows the cause before its effects, and the pump then
// delivers what the change queued. The three setters below keep the same order.
void Host::setCrosspoint(int device, int dest, int source) {
    impl_->addLine(nullptr, Direction::Note, "driver: crosspoint " + std::to_string(device) + " " +
                                                 std::to_string(dest) + " <- " + std::to_string(source));
    impl_->setCrosspoint(device, dest, source);
    impl_->pump();
}
void Host::setSlot(int device, int slot, const std::string& text) {
    impl_->addLine(nullptr, Direction::Note,
                   "driver: slot " + std::to_string(device) + " " + std::to_string(slot) + " '" + text + "'");
    impl_->setSlot(device, slot, text);
    impl_->pump();
}
void Host::setGpi(int device, int index, int state) {
    impl_->addLine(nullptr, Direction::Note, "driver: gpi " + std::to_string(device) + " " + std::to_string(index) +
                                                 " = " + std::to_string(state));
    impl_->setGpi(device, index, state);
    impl_->pump();
}
void Host::setName(int device, int database, int index, const std::string& text) {
    impl_->addLine(nullptr, Direction::Note, "driver: name " + std::to_string(device) + " " + std::to_string(database) +
                                                 " " + std::to_string(index) + " '" + text + "'");
    impl_->setName(device, database, index, text);
    impl_->pump();
}
// Goes straight to broadcast, past the setters, and writes no note of its own, so a test can send
// a revertive without first changing the device.
void Host::injectRevertive(DeviceKind kind, int device, int index, int value, const std::string& text) {
    impl_->broadcast(kind, device, index, value, text);
    impl_->pump();
}
const DeviceStore& Host::devices() const { return impl_->site.devices; }
void Host::attachModel(int device, std::shared_ptr<DeviceModel> model, int slot) {
    // A negative slot attaches the model to the whole device; 0 and above attach it to that one
    // slot. A second model for the same place replaces the first.
    if (slot < 0) impl_->deviceModels[device] = std::move(model);
    else impl_->slotModels[{device, slot}] = std::move(model);
}
void Host::setLatency(int device, int64_t ms) { impl_->latency[device] = ms; }
Driver& Host::addDriver(const DriverSpec& spec) { return impl_->drivers->add(spec); }
Driver* Host::driver(int device) { return impl_->drivers->find(device); }
bool Host::registered(const Component& component, DeviceKind kind, int device, int index) const {
    auto ids = impl_->registrations.componentsFor(kind, device, index);
    return std::find(ids.begin(), ids.end(), component.state_->id) != ids.end();
}

void Host::usePlugin(const std::string& name, const fs::path& sharedObject) {
    impl_->pluginOverrides[name] = sharedObject;
}
void Host::useStub(const std::string& pluginName) { impl_->stubbed.insert(pluginName); }
void Host::registerStub(const std::string& name, StubFactory factory) { impl_->stubFactories[name] = std::move(factory); }
std::vector<fs::path>& Host::pluginDirs() { return impl_->site.pluginDirs; }

Transcript& Host::transcript() { return impl_->transcript; }
const Transcript& Host::transcript() const { return impl_->transcript; }
// This list and the next are returned as copies, which stay as they are while the host runs on;
// the references below show later entries too.
std::vector<std::string> Host::rootNotifications() const { return impl_->rootNotifications; }
std::vector<std::string> Host::navigations() const { return impl_->navigations; }
const std::vector<std::string>& Host::violations() const { return impl_->violations; }
const std::vector<std::string>& Host::layoutErrors() const { return impl_->layoutErrors; }
const std::vector<std::string>& Host::unansweredPolls() const { return impl_->unansweredPolls; }
const std::vector<std::string>& Host::pluginErrors() const { return impl_->pluginErrors; }
size_t Host::outstandingReplies() const { return impl_->replies.size(); }
// The component name is written as given and not looked up, so it need not belong to a component.
void Host::note(const std::string& text, const std::string& component) {
    TranscriptLine line;
    line.timeMs = impl_->clock;
    line.component = component;
    line.direction = Direction::Note;
    line.text = text;
    impl_->transcript.add(std::move(line));
}
const HostOptions& Host::options() const { return impl_->options; }
HostOptions& Host::options() { return impl_->options; }
const Site& Host::site() const { return impl_->site; }

// The working directory belongs to the whole process, so nested objects must end in the reverse
// order of their making. The error codes keep a failure from throwing: if the directory cannot be
// entered, the old one stays.
ScopedWorkingDirectory::ScopedWorkingDirectory(const fs::path& dir) {
    std::error_code ec;
    previous_ = fs::current_path(ec);
    fs::current_path(dir, ec);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    std::error_code ec;
    // previous_ is empty when the old directory could not be read; there is then nothing to go
    // back to.
    if (!previous_.empty()) fs::current_path(previous_, ec);
}

}  // namespace panel_host
