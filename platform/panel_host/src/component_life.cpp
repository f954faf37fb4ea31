// Components come and go: a plug-in's object or a stub made for a root or a layout's control,
// and destroyed with its panels, registrations, timers and lent replies.
#include "host_internal.h"
#include "os.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace panel_host {

// Ownership goes to components while the handle and the byPath list keep raw pointers to the
// state. The state sits behind a unique_ptr, so these pointers and the returned reference stay
// good while the map grows.
ComponentState& Host::Impl::newState(const std::string& path, const std::string& plugin, const std::string& folder) {
    auto state = std::make_unique<ComponentState>();
    state->id = nextId++;
    state->path = path;
    state->plugin = plugin;
    state->folder = folder;
    state->handle.reset(new Component(host, state.get()));
    // Taken before the move, because state is null once components owns the object.
    ComponentState& ref = *state;
    components[ref.id] = std::move(state);
    ++aliveCount;
    byPath[ref.path].alive.push_back(&ref);
    return ref;
}

// A path counts as taken while a living component bears it, so the path of a destroyed one can be
// used again. With "main" and "main#2" alive, a wish for "main" gives "main#3".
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

// Returns a state even when loading or construction fails: a plug-in that cannot be found or
// loaded is replaced by a stub, and one whose export gives no object comes back already marked
// destroyed. Callers have to look at alive before using the object.
ComponentState& Host::Impl::createComponent(const std::string& plugin, const std::string& folder,
                                            const std::string& path, bool withHost, ComponentState* parent,
                                            const std::string& parentPanel, const std::string& parentControl,
                                            bool stubOnly) {
    const bool isFile = plugin.find('/') != std::string::npos || plugin.find('\\') != std::string::npos ||
                        os::hasPluginExtension(plugin);
    std::string name = plugin;
    if (isFile) {
        // The bare name is the key for the stub sets, the factories and the overrides, so a file
        // must be reduced to it first: "/opt/libclock.so" has the stem "libclock" and becomes
        // "clock".
        name = fs::path(plugin).stem().string();
        if (name.rfind("lib", 0) == 0) name.erase(0, 3);
    }
    ComponentState& state = newState(path, name, folder);
    state.parent = parent;
    state.parentPanel = parentPanel;
    state.parentControl = parentControl;
    state.hasHost = withHost;
    // The HostPort is made even for a component without a host; such a component is just handed a
    // null pointer instead of it.
    state.port = makeObject<HostPort>(this, &state);
    kelm_client_callback* port = withHost ? state.port.get() : nullptr;

    std::string where = folder.empty() ? name : folder;
    addLine(&state, Direction::Delivered, "create " + name + " '" + folder + "'");

    std::shared_ptr<LoadedPlugin> library;
    bool useStub = stubOnly || options.stubsOnly || stubbed.count(name) > 0 || stubFactories.count(name) > 0;
    // Layouts that nest without repeating one another still end somewhere.
    int depth = 0;
    // Counts the ancestors, so a root has depth 0. If maxNesting were 3, a component with three
    // ancestors would still load and one with four would get the stub.
    for (ComponentState* p = parent; p; p = p->parent) ++depth;
    if (depth > maxNesting && !useStub) {
        layoutError(path + ": nested deeper than " + std::to_string(maxNesting) + " levels: a recording stub stands in",
                    &state);
        useStub = true;
    }
    if (!useStub) {
        std::optional<fs::path> file;
        // An override by name wins even over an explicit file path; the plug-in folders are
        // searched last, for bare names without an override.
        if (auto it = pluginOverrides.find(name); it != pluginOverrides.end()) file = it->second;
        else if (isFile) file = fs::path(plugin);
        else file = locatePlugin(site.pluginDirs, name, folder);
        if (!file) {
            pluginError(path + ": no shared object for plug-in " + name + ": a recording stub stands in", &state);
            useStub = true;
        } else {
            std::error_code ec;
            const fs::path absolute = fs::absolute(*file, ec);  // fails only where the working folder is gone
            const std::string key = (ec ? *file : absolute).string();
            auto found = libraries.find(key);
            // Components that resolve to the same path share one LoadedPlugin. A failed load is
            // kept as well, so the next component with this key gets the stored error without
            // another attempt.
            if (found == libraries.end()) found = libraries.emplace(key, loadPlugin(key, options.keepPluginsLoaded)).first;
            library = found->second;
            if (!library->create) {
                pluginError(path + ": cannot load " + key + ": " + library->error + "; a recording stub stands in", &state);
                useStub = true;
                library.reset();
            }
        }
    }

    // The constructor may already call back into the host. Being on the running stack keeps pump
    // from delivering anything meanwhile, and the new frame lets leaveComponent find replies the
    // constructor kept.
    enterComponent(state);
    if (useStub) {
        state.stub = true;
        auto factory = stubFactories.find(name);
        ObjectPtr stub = factory != stubFactories.end() ? factory->second(port) : makeRecordingStub(port);
        state.object = stub.release();
    } else {
        // The state takes its share of the library before any of its code runs, so the code stays
        // loaded at least as long as the state holds it.
        state.library = library;
        state.object = library->create(port, folder.c_str());
    }
    leaveComponent(state, "its constructor");
    // Without an object there is no destructor to run, so the state is retired here directly
    // rather than through destroyComponent.
    if (!state.object) {
        addLine(&state, Direction::Note, "the export returned no object");
        destroyPanel(state, state.panels[0]);
        markDestroyed(state);
    }
    return state;
}

// Must run once per component, as aliveCount drops without a check. firstDestroyed keeps the
// lowest id whatever the order of destruction: if 7 goes first and 4 later, it ends at 4.
void Host::Impl::markDestroyed(ComponentState& state) {
    state.alive = false;
    --aliveCount;
    Named& named = byPath[state.path];
    named.alive.erase(std::remove(named.alive.begin(), named.alive.end(), &state), named.alive.end());
    if (!named.firstDestroyed || named.firstDestroyed->id > state.id) named.firstDestroyed = &state;
}

// The destructor runs while the component still counts as alive, so it can send its last commands;
// the host's own records of it are cleared afterwards. A second call does nothing.
void Host::Impl::destroyComponent(ComponentState& state) {
    if (!state.alive) return;
    if (state.object) {
        addLine(&state, Direction::Delivered, "destroy");
        enterComponent(state);
        // Slot 0 with the deleting flag, as the host does: the object came from the plug-in's own new.
        state.object->destroy(kelmDestroyAndFree);
        leaveComponent(state, "its destructor");
        state.object = nullptr;
        // Checked after the destructor has returned, since the command may be sent from there.
        if (state.hasHost && !state.panelOnly && (state.sent.empty() || state.sent.back() != "AS"))
            violation("\"AS\" was not the last command of the component", &state);
    }
    // From here on call, pump and advance pass this component over, so nothing set off by the
    // clean-up below can reach the freed object.
    markDestroyed(state);
    for (int i = 3; i >= 0; --i) destroyPanel(state, state.panels[i]);
    registrations.forget(state.id);
    // Just the timer entries are taken out of the schedule. Delayed revertives stay in it, and
    // advance drops them when it sees the component is no longer alive.
    for (auto& [id, timer] : state.timers) schedule.erase(timer.key);
    state.timers.clear();
    // The reply buffers belong to the host and are freed here with delete[]. A reply that
    // leaveComponent already reported is freed without a second violation.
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

}  // namespace panel_host
