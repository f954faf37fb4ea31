// The simulator's inner state, shared by the files that carry out the host's work.
#pragma once

#include "panel_host/host.h"
#include "panel_host/layout.h"
#include "registrations.h"

#include "kelm_client_callback.h"
#include "kelm_records.h"
#include "kelm_temporary_site.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace panel_host {

struct LoadedPlugin;
struct DriverPool;

struct PanelState {
    std::string file;  // the layout file as the component named it (resolved path)
    bool loaded = false;
    bool shown = false;
    std::vector<std::unique_ptr<Control>> controls;

    Control* find(const std::string& id) const {
        for (const auto& control : controls)
            if (control->id == id) return control.get();
        return nullptr;
    }
};

struct TimerState {
    int64_t period = 0;
    std::pair<int64_t, uint64_t> key;  // its entry in the schedule
};

// The host's port for one component: what the component calls, so the host knows who sends.
class HostPort final : public kelm_callback_object<HostPort> {
public:
    HostPort(Host::Impl* impl, ComponentState* state) : impl_(impl), state_(state) {}
    intptr_t callback(void* data, int type) override;

private:
    Host::Impl* impl_;
    ComponentState* state_;
};

struct ComponentState {
    uint64_t id = 0;
    std::string path;
    std::string plugin;
    std::string folder;
    bool stub = false;
    bool panelOnly = false;  // a root panel without a component of its own
    bool alive = true;
    bool closed = false;     // "AS" received
    bool hasHost = true;
    kelm_client_callback* object = nullptr;
    std::shared_ptr<LoadedPlugin> library;  // keeps the plug-in loaded while its objects live
    std::unique_ptr<HostPort, kelm_object_deleter> port;
    ComponentState* parent = nullptr;
    std::string parentPanel;
    std::string parentControl;
    PanelState panels[4];
    std::unique_ptr<Component> handle;
    std::vector<std::string> sent;
    size_t takeCursor = 0;
    std::vector<std::string> notifications;
    std::vector<std::string> received;
    std::map<int, TimerState> timers;
    int width = 0;
    int height = 0;

    PanelState* panel(const std::string& id) {
        if (id.size() != 1 || id[0] < '1' || id[0] > '4') return nullptr;
        return &panels[id[0] - '1'];
    }
};

// What the schedule holds: a timer tick or a delayed revertive.
struct Scheduled {
    uint64_t component = 0;
    int timer = 0;
    bool isTimer = true;
    std::function<void()> run;
};

struct Host::Impl : public DeviceContext {
    static constexpr int maxNesting = 24;
    // Layouts place components that show layouts: however they nest, the tree stays this small.
    static constexpr size_t maxComponents = 4096;
    Impl(Host* host, Site site, HostOptions options);
    ~Impl() override;

    Host* host;
    Site site;
    HostOptions options;
    Transcript transcript;
    std::vector<std::string> violations;
    std::vector<std::string> layoutErrors;
    std::vector<std::string> unansweredPolls;
    std::vector<std::string> pluginErrors;
    std::vector<std::string> rootNotifications;
    std::vector<std::string> navigations;

    std::map<uint64_t, std::unique_ptr<ComponentState>> components;
    size_t aliveCount = 0;  // components whose alive flag is set
    // The components of each instance path: the living ones in the order they were made, and the
    // first made of those destroyed. A look-up by name takes the same time however many there are.
    struct Named {
        std::vector<ComponentState*> alive;
        ComponentState* firstDestroyed = nullptr;
    };
    std::unordered_map<std::string, Named> byPath;
    uint64_t nextId = 1;
    std::vector<ComponentState*> running;  // components whose code is on the stack, innermost last
    int64_t clock = 0;
    uint64_t sequence = 0;
    std::map<std::pair<int64_t, uint64_t>, Scheduled> schedule;
    std::deque<std::pair<uint64_t, std::function<void()>>> queue;  // target component, delivery
    bool pumping = false;

    DeviceRegistrations registrations;
    std::map<int, std::shared_ptr<DeviceModel>> deviceModels;
    std::map<std::pair<int, int>, std::shared_ptr<DeviceModel>> slotModels;
    std::map<int, int64_t> latency;

    // A text reply the host lent a component: it must come back (type 5) before the piece of the
    // component's code that asked for it returns.
    struct LentReply {
        uint64_t owner = 0;
        std::string command;
        uint64_t frame = 0;     // the component's call it was asked in; 0 outside any
        bool reported = false;  // already a violation: not reported again
    };
    std::map<char*, LentReply> replies;
    // The component calls on the stack (constructor, callback, destructor), innermost last.
    struct Frame {
        uint64_t component;
        uint64_t id;
    };
    std::vector<Frame> frames;
    uint64_t nextFrame = 1;
    std::map<std::string, std::shared_ptr<LoadedPlugin>> libraries;
    std::map<std::string, std::filesystem::path> pluginOverrides;
    std::set<std::string> stubbed;
    std::map<std::string, StubFactory> stubFactories;
    std::map<std::string, std::shared_ptr<Layout>> layoutCache;
    // The site's variables, set while the host lives.
    kelm_temporary_site::ScopedEnvironment environment;
    std::unique_ptr<DriverPool> drivers;  // the driver processes (drivers.cpp); made last, gone first

    // ---- DeviceContext (device_state.cpp)
    DeviceStore& store() override { return site.devices; }
    int64_t now() const override { return clock; }
    void setCrosspoint(int device, int dest, int source) override;
    void setSlot(int device, int slot, const std::string& text) override;
    void setGpi(int device, int index, int state) override;
    void setName(int device, int database, int index, const std::string& text) override;

    // ---- lifecycle (component_life.cpp)
    ComponentState& newState(const std::string& path, const std::string& plugin, const std::string& folder);
    ComponentState& createComponent(const std::string& plugin, const std::string& folder, const std::string& path,
                                    bool withHost, ComponentState* parent, const std::string& parentPanel,
                                    const std::string& parentControl, bool stubOnly = false);
    void destroyComponent(ComponentState& state);
    void markDestroyed(ComponentState& state);  // its alive flag, the count and the look-up
    std::string uniqueRootPath(const std::string& wanted);

    // ---- panels and layouts (panels.cpp)
    void destroyPanel(ComponentState& owner, PanelState& panel);
    bool buildPanel(ComponentState& owner, const std::string& panelId, const std::string& file);
    std::string childFolder(const std::string& plugin) const;
    // The layout a component names, found under the panels roots; null when there is none, with
    // *unreadable naming the first file found in its place that could not be read ("" if none).
    std::shared_ptr<Layout> loadLayout(const std::string& file, std::string* resolved, std::string* unreadable);

    // ---- calls into components (delivery.cpp)
    // Around every piece of a component's own code: its constructor, a callback, its destructor.
    void enterComponent(ComponentState& state);
    void leaveComponent(ComponentState& state, const char* what);
    intptr_t call(ComponentState& state, void* data, int type);
    std::string askParent(ComponentState& state, const std::string& text);  // type 3 + type 5
    void deliverControlEvent(ComponentState& state, const std::string& panel, const std::string& control,
                             const std::string& text);
    void sendControlEvent(ComponentState& state, const std::string& panel, const std::string& control,
                          const std::string& text, bool nested);
    void deliverRevertive(ComponentState& state, const kelm_revertive_record& record, int type);
    void queueRevertive(uint64_t target, const kelm_revertive_record& record, int type, int64_t delay);
    void enqueue(uint64_t target, std::function<void()> delivery);
    void pump();
    void advance(int64_t ms);

    // ---- commands from components (commands.cpp)
    intptr_t onCommand(ComponentState& state, const char* text);
    void onRelease(ComponentState& state, void* buffer);
    intptr_t execute(ComponentState& state, const std::string& text, size_t line);
    intptr_t textReply(ComponentState& state, const std::string& command, size_t line, const std::string& text);

    // ---- devices (device_state.cpp)
    void broadcast(DeviceKind kind, int device, int index, int value, const std::string& text);
    void poll(ComponentState& state, DeviceKind kind, int device, int first, int last, const std::string& command);
    kelm_revertive_record makeRecord(DeviceKind kind, int device, int index) const;
    DeviceModel* modelFor(int device, int index) const;

    // ---- timers (delivery.cpp)
    void startTimer(ComponentState& state, int id, int64_t period);
    void stopTimer(ComponentState& state, int id);

    // ---- operator actions (delivery.cpp)
    bool operable(ComponentState& state, const std::string& panel, const std::string& control, std::string* why);
    bool operatorEvent(ComponentState& state, const std::string& panel, const std::string& control,
                       const std::string& text);

    // ---- records (host.cpp)
    void addLine(ComponentState* state, Direction direction, std::string text);
    void violation(const std::string& text, ComponentState* state);
    void layoutError(const std::string& text, ComponentState* state);
    void pluginError(const std::string& text, ComponentState* state);
    void onDebug(const char* text);
};

void attachDebugOutput(Host::Impl* impl);
void detachDebugOutput(Host::Impl* impl);

// The local time that components read (GetLocalTime) follows the newest live host's virtual time.
void attachLocalClock(Host::Impl* impl);
void detachLocalClock(Host::Impl* impl);

// Stores at most 255 characters of text and the NUL in the record's text field.
void putRecordText(kelm_revertive_record& record, const std::string& text);

ObjectPtr makeRecordingStub(kelm_client_callback* host);
void setStubAnswer(kelm_client_callback* stub, const std::string& param, const std::string& value);

struct LoadedPlugin {
    void* handle = nullptr;
    kelm_load_client_script_fn create = nullptr;
    std::string error;
    ~LoadedPlugin();
};
// keepLoaded: the library stays loaded for the life of the process, also once the host is gone.
std::shared_ptr<LoadedPlugin> loadPlugin(const std::string& path, bool keepLoaded);

}  // namespace panel_host
