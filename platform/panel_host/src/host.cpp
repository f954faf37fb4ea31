#include "host_internal.h"
#include "os.h"

#include "drivers_internal.h"

#include "kelm_win32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace panel_host {

// ---- HostPort ----------------------------------------------------------------------------------

intptr_t HostPort::callback(void* data, int type) {
    if (type == kelmCommand) return impl_->onCommand(*state_, static_cast<const char*>(data));
    if (type == kelmRelease) {
        impl_->onRelease(*state_, data);
        return 0;
    }
    impl_->addLine(state_, Direction::Note, "the component called the host with type " + std::to_string(type));
    return 0;
}

void putRecordText(kelm_revertive_record& record, const std::string& text) {
    // The field holds 256 bytes with the NUL: longer texts are cut, as a real host's are.
    const size_t length = std::min(text.size(), sizeof record.text - 1);
    std::memcpy(record.text, text.data(), length);
    std::memset(record.text + length, 0, sizeof record.text - length);
}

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
    if (liveHosts().empty())
        kelm_win32::setDebugSink([](const char* text) {
            if (!liveHosts().empty()) liveHosts().back()->onDebug(text);
        });
    liveHosts().push_back(impl);
}

void detachDebugOutput(Host::Impl* impl) {
    auto& hosts = liveHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), impl), hosts.end());
    if (hosts.empty()) kelm_win32::setDebugSink({});
}

// ---- Impl: construction ------------------------------------------------------------------------

Host::Impl::Impl(Host* owner, Site siteIn, HostOptions opts)
    : host(owner), site(std::move(siteIn)), options(std::move(opts)) {
    for (const auto& [key, value] : site.environment) {
        environment.set(key, value);
    }
    attachDebugOutput(this);
    attachLocalClock(this);
    drivers = std::make_unique<DriverPool>(this);
    for (const DriverSpec& spec : site.drivers) drivers->add(spec);
}

Host::Impl::~Impl() {
    drivers.reset();
    detachLocalClock(this);
    detachDebugOutput(this);
}

// ---- records -------------------------------------------------------------------------------------

void Host::Impl::addLine(ComponentState* state, Direction direction, std::string text) {
    TranscriptLine line;
    line.timeMs = clock;
    if (state) line.component = state->path;
    line.direction = direction;
    line.text = std::move(text);
    transcript.add(std::move(line));
}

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
    addLine(running.empty() ? nullptr : running.back(), Direction::Debug, text ? text : "");
}

// ---- layouts --------------------------------------------------------------------------------------

std::shared_ptr<Layout> Host::Impl::loadLayout(const std::string& fileIn, std::string* resolved) {
    std::string file = fileIn;
    while (!file.empty() && file[0] == '/') file.erase(0, 1);  // panelPopup puts '/' before a bare name
    // Our plug-ins keep every layout in <folder>/layouts/, also those the component names
    // without that folder ("p1.kelm_ui"); a name shown without its extension is found too.
    std::vector<std::string> names{file};
    const std::string extension = ".kelm_ui";
    if (file.size() < extension.size() || file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
        names.push_back(file + extension);
    std::vector<std::string> candidates = names;
    for (const std::string& name : names) {
        fs::path p(name);
        if (p.parent_path().filename() != "layouts")
            candidates.push_back((p.parent_path() / "layouts" / p.filename()).generic_string());
    }
    for (const std::string& candidate : candidates) {
        if (auto cached = layoutCache.find(candidate); cached != layoutCache.end()) {
            *resolved = candidate;
            return cached->second;
        }
        std::optional<std::string> text;
        if (auto memory = site.layouts.find(candidate); memory != site.layouts.end()) {
            text = memory->second;
        } else {
            for (const fs::path& root : site.panelRoots) {
                // Only plain files: a device or a pipe named as a layout would never end.
                std::error_code ec;
                if (!fs::is_regular_file(root / candidate, ec)) continue;
                std::ifstream in(root / candidate);
                if (!in) continue;
                std::stringstream content;
                content << in.rdbuf();
                text = content.str();
                break;
            }
        }
        if (!text) continue;
        std::vector<std::string> errors;
        auto layout = std::make_shared<Layout>(parseLayout(*text, &errors));
        for (std::string error : errors) {
            if (error.rfind("line ", 0) == 0) error.erase(0, 5);  // "line 3: ..." names the file too
            layoutError(candidate + ":" + error, nullptr);
        }
        layoutCache[candidate] = layout;
        *resolved = candidate;
        return layout;
    }
    return nullptr;
}

std::string Host::Impl::childFolder(const std::string& plugin) const {
    std::error_code ec;
    for (const fs::path& root : site.panelRoots) {
        if (fs::is_directory(root / "components" / plugin, ec)) return "components/" + plugin;
        if (!fs::is_directory(root / "components", ec)) continue;
        std::vector<fs::path> groups;
        for (const auto& entry : fs::directory_iterator(root / "components", ec))
            if (entry.is_directory(ec)) groups.push_back(entry.path());
        std::sort(groups.begin(), groups.end());
        for (const fs::path& group : groups)
            if (fs::is_directory(group / plugin, ec)) return "components/" + group.filename().string() + "/" + plugin;
    }
    return "components/" + plugin;
}

// ---- component life ------------------------------------------------------------------------------

ComponentState& Host::Impl::newState(const std::string& path, const std::string& plugin, const std::string& folder) {
    auto state = std::make_unique<ComponentState>();
    state->id = nextId++;
    state->path = path;
    state->plugin = plugin;
    state->folder = folder;
    state->handle.reset(new Component(host, state.get()));
    ComponentState& ref = *state;
    components[ref.id] = std::move(state);
    ++aliveCount;
    byPath[ref.path].alive.push_back(&ref);
    return ref;
}

std::string Host::Impl::uniqueRootPath(const std::string& wanted) {
    auto taken = [this](const std::string& path) {
        auto named = byPath.find(path);
        return named != byPath.end() && !named->second.alive.empty();
    };
    if (!taken(wanted)) return wanted;
    for (int n = 2;; ++n) {
        std::string candidate = wanted + "#" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

ComponentState& Host::Impl::createComponent(const std::string& plugin, const std::string& folder,
                                            const std::string& path, bool withHost, ComponentState* parent,
                                            const std::string& parentPanel, const std::string& parentControl,
                                            bool stubOnly) {
    const bool isFile = plugin.find('/') != std::string::npos || plugin.find('\\') != std::string::npos ||
                        os::hasPluginExtension(plugin);
    std::string name = plugin;
    if (isFile) {
        name = fs::path(plugin).stem().string();
        if (name.rfind("lib", 0) == 0) name.erase(0, 3);
    }
    ComponentState& state = newState(path, name, folder);
    state.parent = parent;
    state.parentPanel = parentPanel;
    state.parentControl = parentControl;
    state.hasHost = withHost;
    state.port = makeObject<HostPort>(this, &state);
    kelm_client_callback* port = withHost ? state.port.get() : nullptr;

    std::string where = folder.empty() ? name : folder;
    addLine(&state, Direction::Delivered, "create " + name + " '" + folder + "'");

    std::shared_ptr<LoadedPlugin> library;
    bool useStub = stubOnly || options.stubsOnly || stubbed.count(name) > 0 || stubFactories.count(name) > 0;
    // Layouts that nest without repeating one another still end somewhere.
    int depth = 0;
    for (ComponentState* p = parent; p; p = p->parent) ++depth;
    if (depth > maxNesting && !useStub) {
        layoutError(path + ": nested deeper than " + std::to_string(maxNesting) + " levels: a recording stub stands in",
                    &state);
        useStub = true;
    }
    if (!useStub) {
        std::optional<fs::path> file;
        if (auto it = pluginOverrides.find(name); it != pluginOverrides.end()) file = it->second;
        else if (isFile) file = fs::path(plugin);
        else file = locatePlugin(site.pluginDirs, name, folder);
        if (!file) {
            pluginError(path + ": no shared object for plug-in " + name + ": a recording stub stands in", &state);
            useStub = true;
        } else {
            const std::string key = fs::absolute(*file).string();
            auto found = libraries.find(key);
            if (found == libraries.end()) found = libraries.emplace(key, loadPlugin(key, options.keepPluginsLoaded)).first;
            library = found->second;
            if (!library->create) {
                pluginError(path + ": cannot load " + key + ": " + library->error + "; a recording stub stands in", &state);
                useStub = true;
                library.reset();
            }
        }
    }

    enterComponent(state);
    if (useStub) {
        state.stub = true;
        auto factory = stubFactories.find(name);
        ObjectPtr stub = factory != stubFactories.end() ? factory->second(port) : makeRecordingStub(port);
        state.object = stub.release();
    } else {
        state.library = library;
        state.object = library->create(port, folder.c_str());
    }
    leaveComponent(state, "its constructor");
    if (!state.object) {
        addLine(&state, Direction::Note, "the export returned no object");
        destroyPanel(state, state.panels[0]);
        markDestroyed(state);
    }
    return state;
}

void Host::Impl::markDestroyed(ComponentState& state) {
    state.alive = false;
    --aliveCount;
    Named& named = byPath[state.path];
    named.alive.erase(std::remove(named.alive.begin(), named.alive.end(), &state), named.alive.end());
    if (!named.firstDestroyed || named.firstDestroyed->id > state.id) named.firstDestroyed = &state;
}

void Host::Impl::destroyComponent(ComponentState& state) {
    if (!state.alive) return;
    if (state.object) {
        addLine(&state, Direction::Delivered, "destroy");
        enterComponent(state);
        // Slot 0 with the deleting flag, as the host does: the object came from the plug-in's own new.
        state.object->destroy(kelmDestroyAndFree);
        leaveComponent(state, "its destructor");
        state.object = nullptr;
        if (state.hasHost && !state.panelOnly && (state.sent.empty() || state.sent.back() != "AS"))
            violation("\"AS\" was not the last command of the component", &state);
    }
    markDestroyed(state);
    for (int i = 3; i >= 0; --i) destroyPanel(state, state.panels[i]);
    for (auto& [key, byComponent] : registrations) byComponent.erase(state.id);
    for (auto& [id, timer] : state.timers) schedule.erase(timer.key);
    state.timers.clear();
    for (auto it = replies.begin(); it != replies.end();) {
        if (it->second.owner == state.id) {
            if (!it->second.reported) violation("reply to \"" + it->second.command + "\" never handed back", &state);
            delete[] it->first;
            it = replies.erase(it);
        } else {
            ++it;
        }
    }
}

void Host::Impl::destroyPanel(ComponentState& owner, PanelState& panel) {
    (void)owner;
    // Children go in reverse layout order, as members of an object would.
    for (auto it = panel.controls.rbegin(); it != panel.controls.rend(); ++it) {
        Control& control = **it;
        if (control.child) {
            ComponentState* child = control.child->state_;
            control.child = nullptr;
            destroyComponent(*child);
        }
    }
    panel.controls.clear();
    panel.loaded = false;
    panel.shown = false;
    panel.file.clear();
}

namespace {

// The ancestor that already shows file on the panel through which owner was placed: a layout
// shown inside itself would place the same components again at every level.
const ComponentState* showingOnChain(const ComponentState& owner, const std::string& file) {
    for (const ComponentState* p = &owner; p->parent; p = p->parent) {
        const PanelState* panel = p->parent->panel(p->parentPanel);
        if (panel && panel->file == file) return p->parent;
    }
    return nullptr;
}

}  // namespace

bool Host::Impl::buildPanel(ComponentState& owner, const std::string& panelId, const std::string& file) {
    PanelState* panel = owner.panel(panelId);
    if (!panel) return false;
    std::string resolved;
    std::shared_ptr<Layout> layout = loadLayout(file, &resolved);
    if (panel->loaded && panel->file == (layout ? resolved : file)) return true;  // already holds it
    destroyPanel(owner, *panel);
    panel->loaded = true;
    panel->file = layout ? resolved : file;
    if (!layout) {
        addLine(&owner, Direction::Note, "layout not found: '" + file + "' (panel " + panelId + " stays empty)");
        return true;
    }
    for (const LayoutControl& spec : layout->controls) {
        auto control = std::make_unique<Control>();
        control->id = spec.id;
        control->kindName = spec.kind;
        control->kind = &ControlKinds::get(spec.kind);
        control->enabled = spec.enabled;
        control->visible = spec.visible;
        panel->controls.push_back(std::move(control));
    }
    const ComponentState* repeated = showingOnChain(owner, resolved);
    // Texts and children in layout order; a child gets its fixed parameters right after it is
    // made, before anything else of the system runs (queued deliveries wait for this call).
    for (size_t i = 0; i < layout->controls.size(); ++i) {
        const LayoutControl& spec = layout->controls[i];
        Control* control = panel->controls[i].get();
        if (!spec.isChild()) {
            for (const std::string& text : spec.texts) {
                size_t eq = text.find('=');
                control->kind->put(*control, text.substr(0, eq), eq == std::string::npos ? "" : text.substr(eq + 1),
                                   eq != std::string::npos, {});
            }
            continue;
        }
        std::string childPath = owner.path + "/" + (panelId == "1" ? spec.id : panelId + ":" + spec.id);
        const std::string where = resolved + ":" + std::to_string(spec.line) + ": ";
        if (aliveCount >= maxComponents) {
            layoutError(where + "more than " + std::to_string(maxComponents) + " components: '" + spec.id +
                            "' of " + owner.path + " stays empty",
                        &owner);
            continue;
        }
        const bool cycle = repeated && spec.kind == "component";
        if (cycle)
            layoutError(where + "shown inside itself (" + repeated->path + " shows it too): a recording stub stands in for '" +
                            spec.id + "' of " + owner.path,
                        &owner);
        std::string folder = spec.folder.empty() ? childFolder(spec.plugin) : spec.folder;
        if (spec.kind == "stub" && !stubFactories.count(spec.plugin)) stubbed.insert(spec.plugin);
        ComponentState& child =
            createComponent(spec.plugin, folder, childPath, true, &owner, panelId, spec.id, cycle);
        if (!child.alive) continue;
        control->child = child.handle.get();
        for (const auto& [param, value] : spec.answers) setStubAnswer(child.object, param, value);
        for (const std::string& text : spec.texts) askParent(child, text);
    }
    return true;
}

// ---- calls into components ---------------------------------------------------------------------

void Host::Impl::enterComponent(ComponentState& state) {
    running.push_back(&state);
    frames.push_back({state.id, nextFrame++});
}

void Host::Impl::leaveComponent(ComponentState& state, const char* what) {
    const uint64_t frame = frames.back().id;
    frames.pop_back();
    running.pop_back();
    // A real host may reuse or free its reply buffers once the call is over, so a reply kept
    // past the call that asked for it is a fault even when it comes back later.
    for (auto& [buffer, reply] : replies) {
        if (reply.frame != frame || reply.reported) continue;
        reply.reported = true;
        violation("reply to \"" + reply.command + "\" not handed back before " + std::string(what) + " returned", &state);
    }
}

intptr_t Host::Impl::call(ComponentState& state, void* data, int type) {
    if (!state.alive || !state.object) return 0;
    enterComponent(state);
    intptr_t result = state.object->callback(data, type);
    leaveComponent(state, "the callback that asked for it");
    return result;
}

std::string Host::Impl::askParent(ComponentState& state, const std::string& text) {
    if (!state.alive || !state.object) return {};
    addLine(&state, Direction::Delivered, "parent " + text);
    state.received.push_back(text);
    intptr_t answer = call(state, const_cast<char*>(text.c_str()), kelmParent);
    if (!answer) return {};
    std::string reply = reinterpret_cast<const char*>(answer);
    call(state, reinterpret_cast<void*>(answer), kelmRelease);
    return reply;
}

void Host::Impl::deliverControlEvent(ComponentState& state, const std::string& panel, const std::string& control,
                                     const std::string& text) {
    if (!state.alive || !state.object) return;
    addLine(&state, Direction::Delivered, "event '" + panel + "' '" + control + "' " + text);
    commandRecord event(text.c_str());
    kelm_control_record record{0, 0, panel.c_str(), control.c_str(), &event};
    call(state, &record, kelmControl);
}

void Host::Impl::sendControlEvent(ComponentState& state, const std::string& panel, const std::string& control,
                                  const std::string& text, bool nested) {
    // A component still being constructed cannot take a call yet: its events wait in the queue.
    if (nested && state.object) {
        deliverControlEvent(state, panel, control, text);
        return;
    }
    ComponentState* target = &state;
    enqueue(state.id, [this, target, panel, control, text] { deliverControlEvent(*target, panel, control, text); });
}

void Host::Impl::deliverRevertive(ComponentState& state, const kelm_revertive_record& record, int type) {
    if (!state.alive || !state.object) return;
    if (transcript.recordRevertives()) {
        static const char kinds[] = "?RIGD";
        char head[96];
        std::snprintf(head, sizeof head, "%s %c %d %d %d %d '", type == kelmDatabase ? "database" : "revertive",
                      kinds[record.kind >= 1 && record.kind <= 4 ? record.kind : 0], record.device, record.database,
                      record.index, record.value);
        addLine(&state, Direction::Delivered,
                head + std::string(record.text, strnlen(record.text, sizeof record.text)) + "'");
    }
    kelm_revertive_record copy = record;  // the component gets a record of its own
    call(state, &copy, type);
}

void Host::Impl::enqueue(uint64_t target, std::function<void()> delivery) {
    queue.emplace_back(target, std::move(delivery));
}

void Host::Impl::queueRevertive(uint64_t target, const kelm_revertive_record& record, int type, int64_t delay) {
    auto run = [this, target, record, type] {
        auto it = components.find(target);
        if (it != components.end()) deliverRevertive(*it->second, record, type);
    };
    if (delay <= 0) {
        enqueue(target, std::move(run));
        return;
    }
    Scheduled item;
    item.component = target;
    item.isTimer = false;
    item.run = std::move(run);
    schedule.emplace(std::make_pair(clock + delay, sequence++), std::move(item));
}

void Host::Impl::pump() {
    if (!running.empty() || pumping) return;  // never inside a component's call
    pumping = true;
    // Window messages that drivers' links posted to themselves wait for the host's own queue;
    // each is followed by what it caused.
    do {
        while (!queue.empty()) {
            auto delivery = std::move(queue.front());
            queue.pop_front();
            auto it = components.find(delivery.first);
            if (it != components.end() && it->second->alive) delivery.second();
        }
    } while (DriverPool::dispatchPostedMessage());
    pumping = false;
}

void Host::Impl::advance(int64_t ms) {
    pump();
    if (ms > Host::maxAdvanceMs) {
        addLine(nullptr, Direction::Note, "advance of " + std::to_string(ms) + " ms cut to " +
                                              std::to_string(Host::maxAdvanceMs) + " ms");
        ms = Host::maxAdvanceMs;
    }
    const int64_t target = clock + std::max<int64_t>(ms, 0);
    while (!schedule.empty() && schedule.begin()->first.first <= target) {
        auto entry = schedule.begin();
        clock = entry->first.first;
        Scheduled item = std::move(entry->second);
        schedule.erase(entry);
        auto it = components.find(item.component);
        if (it == components.end() || !it->second->alive) continue;
        ComponentState& state = *it->second;
        if (item.isTimer) {
            auto timer = state.timers.find(item.timer);
            if (timer == state.timers.end()) continue;
            // Re-arm first, so that the tick may stop or restart its own timer.
            timer->second.key = {clock + timer->second.period, sequence++};
            schedule.emplace(timer->second.key, Scheduled{state.id, item.timer, true, {}});
            addLine(&state, Direction::Delivered, "timer " + std::to_string(item.timer));
            call(state, reinterpret_cast<void*>(static_cast<intptr_t>(item.timer)), kelmTimer);
        } else {
            item.run();
        }
        pump();
    }
    clock = target;
}

void Host::Impl::startTimer(ComponentState& state, int id, int64_t period) {
    stopTimer(state, id);
    TimerState timer;
    timer.period = period;
    timer.key = {clock + period, sequence++};
    schedule.emplace(timer.key, Scheduled{state.id, id, true, {}});
    state.timers[id] = timer;
}

void Host::Impl::stopTimer(ComponentState& state, int id) {
    auto it = state.timers.find(id);
    if (it == state.timers.end()) return;
    schedule.erase(it->second.key);
    state.timers.erase(it);
}

// ---- devices ---------------------------------------------------------------------------------------

DeviceModel* Host::Impl::modelFor(int device, int index) const {
    if (auto it = slotModels.find({device, index}); it != slotModels.end()) return it->second.get();
    if (auto it = deviceModels.find(device); it != deviceModels.end()) return it->second.get();
    return nullptr;
}

std::vector<uint64_t> Host::Impl::registeredFor(DeviceKind kind, int device, int index) const {
    std::vector<uint64_t> out;
    auto it = registrations.find({static_cast<int>(kind), device});
    if (it == registrations.end()) return out;
    for (const auto& [component, ranges] : it->second)
        for (const Range& range : ranges)
            if (index >= range.first && index <= range.last) {
                out.push_back(component);
                break;
            }
    return out;
}

kelm_revertive_record Host::Impl::makeRecord(DeviceKind kind, int device, int index) const {
    kelm_revertive_record record{};
    record.device = device;
    record.index = index;
    record.kind = static_cast<int32_t>(kind);
    std::string text;
    switch (kind) {
    case DeviceKind::Router: {
        int source = 0;
        if (site.devices.crosspoint(device, index, &source)) {
            record.value = source;
            site.devices.name(device, 0, source, &text);
        }
        break;
    }
    case DeviceKind::Info:
        site.devices.slot(device, index, &text);
        record.value = std::atoi(text.c_str());
        break;
    case DeviceKind::Gpi: {
        int state = 0;
        site.devices.gpi(device, index, &state);
        record.value = state;
        text = std::to_string(state);
        break;
    }
    }
    putRecordText(record, text);
    return record;
}

void Host::Impl::broadcast(DeviceKind kind, int device, int index, int value, const std::string& text) {
    kelm_revertive_record record{};
    record.device = device;
    record.index = index;
    record.value = value;
    record.kind = static_cast<int32_t>(kind);
    putRecordText(record, text);
    int64_t delay = 0;
    if (auto it = latency.find(device); it != latency.end()) delay = it->second;
    for (uint64_t target : registeredFor(kind, device, index)) queueRevertive(target, record, kelmRevertive, delay);
}

void Host::Impl::setCrosspoint(int device, int dest, int source) {
    site.devices.device(device).crosspoints[dest] = source;
    kelm_revertive_record record = makeRecord(DeviceKind::Router, device, dest);
    broadcast(DeviceKind::Router, device, dest, record.value, record.text);
    drivers->deviceChanged(DeviceKind::Router, device, dest, record.value, record.text);
}

void Host::Impl::setSlot(int device, int slot, const std::string& text) {
    site.devices.device(device).slots[slot] = text;
    broadcast(DeviceKind::Info, device, slot, std::atoi(text.c_str()), text);
    drivers->deviceChanged(DeviceKind::Info, device, slot, std::atoi(text.c_str()), text);
}

void Host::Impl::setGpi(int device, int index, int state) {
    site.devices.device(device).gpis[index] = state;
    broadcast(DeviceKind::Gpi, device, index, state, std::to_string(state));
    drivers->deviceChanged(DeviceKind::Gpi, device, index, state, std::to_string(state));
}

void Host::Impl::setName(int device, int database, int index, const std::string& text) {
    site.devices.device(device).names[database][index] = text;
    kelm_revertive_record record{};
    record.device = device;
    record.database = database;
    record.index = index;
    record.kind = kelmKindDatabase;
    putRecordText(record, text);
    // Every component with any registration on the device hears of the change.
    std::set<uint64_t> targets;
    for (const auto& [key, byComponent] : registrations)
        if (key.second == device)
            for (const auto& [component, ranges] : byComponent)
                if (!ranges.empty()) targets.insert(component);
    for (uint64_t target : targets) queueRevertive(target, record, kelmDatabase, 0);
}

void Host::Impl::poll(ComponentState& state, DeviceKind kind, int device, int first, int last,
                      const std::string& command) {
    // A poll over a huge range would stall the host; real drivers cap it too.
    constexpr int64_t maxPoll = 65536;
    if (static_cast<int64_t>(last) - first + 1 > maxPoll) {
        addLine(&state, Direction::Note, "poll of more than 65536 indexes cut to the first 65536");
        last = static_cast<int>(first + maxPoll - 1);
    }
    // The host answers a poll only for what the poller registered for; a component that polls
    // anything else gets nothing there from a real host. That is no fault of the component (a
    // poll may ask ahead of a registration, or for what another component watches), so it is
    // noted and counted, not reported as a broken contract.
    static const std::vector<Range> none;
    const std::vector<Range>* ranges = &none;
    if (auto byDevice = registrations.find({static_cast<int>(kind), device}); byDevice != registrations.end())
        if (auto own = byDevice->second.find(state.id); own != byDevice->second.end()) ranges = &own->second;
    auto registeredIndex = [ranges](int64_t index) {
        for (const Range& range : *ranges)
            if (index >= range.first && index <= range.last) return true;
        return false;
    };
    bool outside = false;
    for (int64_t index = first; index <= last; ++index) {
        if (!registeredIndex(index)) {
            outside = true;
            continue;
        }
        kelm_revertive_record record = makeRecord(kind, device, static_cast<int>(index));
        if (options.pollAnswersAllRegistered) {
            for (uint64_t target : registeredFor(kind, device, static_cast<int>(index)))
                queueRevertive(target, record, kelmRevertive, 0);
        } else {
            queueRevertive(state.id, record, kelmRevertive, 0);
        }
    }
    if (outside) {
        unansweredPolls.push_back(state.path + ": " + command);
        addLine(&state, Direction::Note, "poll outside its registrations, not answered there: " + command);
    }
}

// ---- operator actions ------------------------------------------------------------------------------

bool Host::Impl::operable(ComponentState& state, const std::string& panelId, const std::string& controlId,
                          std::string* why) {
    if (!state.alive) {
        *why = "the component is destroyed";
        return false;
    }
    PanelState* panel = state.panel(panelId);
    if (!panel || !panel->loaded) {
        *why = "panel " + panelId + " holds no layout";
        return false;
    }
    if (!panel->shown) {
        *why = "panel " + panelId + " is not shown";
        return false;
    }
    Control* control = panel->find(controlId);
    if (!control) {
        *why = "no control '" + controlId + "' on panel " + panelId;
        return false;
    }
    if (!control->enabled || !control->visible) {
        *why = "control '" + controlId + "' is " + (control->enabled ? "hidden" : "disabled");
        return false;
    }
    if (state.parent) return operable(*state.parent, state.parentPanel, state.parentControl, why);
    return true;
}

bool Host::Impl::operatorEvent(ComponentState& state, const std::string& panel, const std::string& control,
                               const std::string& text) {
    std::string why;
    if (!operable(state, panel, control, &why)) {
        addLine(&state, Direction::Note, "refused " + text + " on '" + control + "': " + why);
        return false;
    }
    sendControlEvent(state, panel, control, text, false);
    pump();
    return true;
}

// ---- Host ---------------------------------------------------------------------------------------------

Host::Host(Site site, HostOptions options) : impl_(std::make_unique<Impl>(this, std::move(site), std::move(options))) {}

Host::~Host() {
    for (auto& [id, state] : impl_->components)
        if (state->alive && !state->parent) impl_->destroyComponent(*state);
    impl_->queue.clear();
    for (auto& [buffer, owner] : impl_->replies) delete[] buffer;
    impl_->replies.clear();
}

Component& Host::create(const std::string& plugin, const std::string& folder, const std::string& name) {
    std::string wanted = name.empty() ? fs::path(folder.empty() ? plugin : folder).filename().string() : name;
    ComponentState& state = impl_->createComponent(plugin, folder, impl_->uniqueRootPath(wanted), true, nullptr, "", "");
    impl_->pump();
    return *state.handle;
}

Component& Host::createWithoutHost(const std::string& plugin, const std::string& folder, const std::string& name) {
    std::string wanted = name.empty() ? fs::path(folder.empty() ? plugin : folder).filename().string() : name;
    ComponentState& state = impl_->createComponent(plugin, folder, impl_->uniqueRootPath(wanted), false, nullptr, "", "");
    impl_->pump();
    return *state.handle;
}

Component& Host::showRootPanel(const std::string& layoutFile, const std::string& name) {
    ComponentState& state = impl_->newState(impl_->uniqueRootPath(name), "", "");
    state.panelOnly = true;
    state.hasHost = false;
    impl_->addLine(&state, Direction::Delivered, "show root panel '" + layoutFile + "'");
    impl_->buildPanel(state, "1", layoutFile);
    state.panels[0].shown = true;
    impl_->pump();
    return *state.handle;
}

void Host::destroy(Component& component) {
    impl_->destroyComponent(*component.state_);
    impl_->pump();
}

Component* Host::find(const std::string& path) {
    auto named = impl_->byPath.find(path);
    if (named == impl_->byPath.end()) return nullptr;
    if (!named->second.alive.empty()) return named->second.alive.front()->handle.get();
    return named->second.firstDestroyed ? named->second.firstDestroyed->handle.get() : nullptr;
}

std::vector<Component*> Host::components(bool aliveOnly) {
    std::vector<Component*> out;
    for (auto& [id, state] : impl_->components)
        if (!aliveOnly || state->alive) out.push_back(state->handle.get());
    return out;
}

int64_t Host::now() const { return impl_->clock; }
void Host::advance(int64_t ms) { impl_->advance(ms); }
void Host::runUntilIdle() { impl_->pump(); }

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
void Host::injectRevertive(DeviceKind kind, int device, int index, int value, const std::string& text) {
    impl_->broadcast(kind, device, index, value, text);
    impl_->pump();
}
const DeviceStore& Host::devices() const { return impl_->site.devices; }
void Host::attachModel(int device, std::shared_ptr<DeviceModel> model, int slot) {
    if (slot < 0) impl_->deviceModels[device] = std::move(model);
    else impl_->slotModels[{device, slot}] = std::move(model);
}
void Host::setLatency(int device, int64_t ms) { impl_->latency[device] = ms; }
Driver& Host::addDriver(const DriverSpec& spec) { return impl_->drivers->add(spec); }
Driver* Host::driver(int device) { return impl_->drivers->find(device); }
bool Host::registered(const Component& component, DeviceKind kind, int device, int index) const {
    auto ids = impl_->registeredFor(kind, device, index);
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
std::vector<std::string> Host::rootNotifications() const { return impl_->rootNotifications; }
std::vector<std::string> Host::navigations() const { return impl_->navigations; }
const std::vector<std::string>& Host::violations() const { return impl_->violations; }
const std::vector<std::string>& Host::layoutErrors() const { return impl_->layoutErrors; }
const std::vector<std::string>& Host::unansweredPolls() const { return impl_->unansweredPolls; }
const std::vector<std::string>& Host::pluginErrors() const { return impl_->pluginErrors; }
size_t Host::outstandingReplies() const { return impl_->replies.size(); }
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

ScopedWorkingDirectory::ScopedWorkingDirectory(const fs::path& dir) {
    std::error_code ec;
    previous_ = fs::current_path(ec);
    fs::current_path(dir, ec);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    std::error_code ec;
    if (!previous_.empty()) fs::current_path(previous_, ec);
}

}  // namespace panel_host
