// The panel-host simulator: loads plug-ins, creates their component objects (one host port
// each, so the host knows who sends), carries out their commands, keeps panels, controls,
// timers in virtual time and devices, and records everything in a transcript.
//
// Delivery order. TP and TG on a child's control reach the child at once (nested): TG needs
// the answer. Revertives, database changes, operator events and a child's HN are queued and
// delivered after the current callback returns, one at a time in arrival order, so a component
// is never re-entered by them. HostOptions::delivery = Delivery::Nested delivers HN and
// control events at once instead, to show where a component depends on the order. Window
// messages posted to components' own windows (the automatics' driver links) are dispatched only
// when that queue is empty and no component runs, each as the code of the window's component.
#pragma once

#include "panel_host/controls.h"
#include "panel_host/devices.h"
#include "panel_host/drivers.h"
#include "panel_host/site_builder.h"  // a host runs on a site, read from a folder or built by a test
#include "panel_host/transcript.h"

#include "kelm_client_callback.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_host {

class Host;
struct ComponentState;
class HostPort;

enum class Delivery { Queued, Nested };

struct HostOptions {
    Delivery delivery = Delivery::Queued;
    // RN of a missing entry answers an empty text instead of a null reply.
    bool emptyNameForMissing = false;
    // A poll's revertives go to every component registered for the index as well as to the
    // poller (as a driver's re-broadcast would); by default only the poller gets them.
    bool pollAnswersAllRegistered = false;
    // A list reports "selection=<text>" also when a TP moves its selection (next, previous,
    // selected.id, selected.text.begins), not only on an operator's pick.
    bool listSelectionEvents = true;
    // Load no plug-ins: every component and child is a recording stub.
    bool stubsOnly = false;
    // Keep every plug-in loaded for the life of the process, also after the host is gone: a
    // coverage-guided fuzzer reads the counters of every library it has seen after each input.
    bool keepPluginsLoaded = false;
    // The workstation's local time at virtual time 0, "YYYY-MM-DD HH:MM:SS[.mmm]": every
    // component's GetLocalTime reads it moved on by the virtual time (a text that is no calendar
    // time reads as the default).
    std::string localTimeAtStart = "2024-01-01 00:00:00.000";
};

// One component object placed by the host: a real plug-in's object or a stub. References stay
// valid as long as the Host, also after the component is destroyed (alive() is then false).
class Component {
public:
    const std::string& path() const;    // instance path, "screen/TAKE/100"
    const std::string& plugin() const;  // plug-in (or stub) name
    const std::string& folder() const;  // the path given to the export
    bool alive() const;
    bool isStub() const;
    Host& host() const { return *host_; }

    // --- driving it (each call runs the host until no delivery is left) ---
    // A command of the enclosing panel (type 3); returns the answer ("" for none).
    std::string parent(const std::string& text);
    // Operator actions on a control of one of its panels. They return false (and note why in
    // the transcript) when the control is missing, disabled or hidden, or its panel not shown.
    bool press(const std::string& panel, const std::string& control);
    bool release(const std::string& panel, const std::string& control);
    bool click(const std::string& panel, const std::string& control);  // press, then release
    bool event(const std::string& panel, const std::string& control, const std::string& eventText);
    bool select(const std::string& panel, const std::string& list, const std::string& entry);
    // Sets a keyboard's text, then reports "button=released" when notify.released=true was put on it.
    bool type(const std::string& panel, const std::string& keyboard, const std::string& text);
    void timer(int id);  // a tick as if timer id had fired (for storms; use Host::advance normally)
    // Unchecked deliveries for conformance storms: nothing is refused or queued. raw hands a
    // type-3 answer back with type 5 as the host always does.
    void forceEvent(const std::string& panel, const std::string& control, const std::string& eventText);
    intptr_t raw(void* data, int type);

    // --- reading back ---
    std::vector<std::string> sent() const;  // every command text, in order
    std::vector<std::string> takeSent();    // the commands since the last takeSent()
    std::vector<std::string> notifications() const;  // texts of its HN commands
    std::vector<std::string> debug() const;          // its debug lines
    const Control* control(const std::string& panel, const std::string& id) const;
    std::string property(const std::string& panel, const std::string& control, const std::string& name) const;
    bool enabled(const std::string& panel, const std::string& control) const;
    bool visible(const std::string& panel, const std::string& control) const;
    std::vector<std::string> controlIds(const std::string& panel) const;
    std::string panelFile(const std::string& panel) const;  // "" when the panel holds no layout
    bool panelShown(const std::string& panel) const;
    bool timerRunning(int id) const;
    int width() const;   // the panel size of its last "ES <width> <height>"
    int height() const;
    // The child placed in a control of one of its panels; throws std::out_of_range if none.
    Component& child(const std::string& control, const std::string& panel = "1") const;
    Component* findChild(const std::string& control, const std::string& panel = "1") const;

    // --- stubs ---
    void emit(const std::string& text);  // the stub sends HN '<text>'
    std::vector<std::string> received() const;  // the parent commands it got
    void answer(const std::string& param, const std::string& value);  // return=<param> answer

private:
    friend class Host;
    friend class HostPort;
    Component(Host* host, ComponentState* state) : host_(host), state_(state) {}
    Host* host_;
    ComponentState* state_;
};

// Objects that implement the interface are destroyed through its slot 0, as the host does; a
// stand-in class gets that slot from kelm_callback_object and is made with makeObject.
using ObjectPtr = std::unique_ptr<kelm_client_callback, kelm_object_deleter>;
template <class Object, class... Args>
std::unique_ptr<Object, kelm_object_deleter> makeObject(Args&&... args) {
    return std::unique_ptr<Object, kelm_object_deleter>(new Object(std::forward<Args>(args)...));
}

// A stand-in for an outside child component: records what it gets, answers return=<param>
// from its table (and from the last value it received under that name), sends HN on demand.
// Register other behaviours with Host::registerStub.
using StubFactory = std::function<ObjectPtr(kelm_client_callback* host)>;

class Host {
public:
    explicit Host(Site site, HostOptions options = {});
    ~Host();  // destroys every component still alive (each sends "AS")
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Creates a root component: plugin is a shared object's path or a plug-in name (looked up
    // as PluginLocator says); folder is its folder under the panels root, passed to the export.
    // name is its instance path (default: the last part of folder). Never fails: a plug-in that
    // cannot be found or loaded is replaced by a stub and reported (pluginErrors).
    Component& create(const std::string& plugin, const std::string& folder, const std::string& name = {});
    // Creates a root component whose host port is null (the library then sends nothing).
    Component& createWithoutHost(const std::string& plugin, const std::string& folder, const std::string& name = {});
    // Shows a layout file (under a panels root) as a root panel with no component of its own:
    // its children become roots, each named "<name>/<control>". Returns the panel's controls.
    Component& showRootPanel(const std::string& layoutFile, const std::string& name = "panel");
    void destroy(Component& component);
    Component* find(const std::string& path);
    std::vector<Component*> components(bool aliveOnly = true);

    // --- virtual time ---
    // The longest step of virtual time: a component's repeating timer fires at most this many
    // times per step, so a mistyped count cannot keep the host busy for ever.
    static constexpr int64_t maxAdvanceMs = 86400000;  // one day
    int64_t now() const;
    // Fires due timers in order, delivering what each causes. A negative ms is 0; more than
    // maxAdvanceMs is cut to it, with a note.
    void advance(int64_t ms);
    void runUntilIdle();       // delivers everything queued, without moving the clock

    // --- devices: changes from outside, delivered to registered components ---
    void setCrosspoint(int device, int dest, int source);
    void setSlot(int device, int slot, const std::string& text);
    void setGpi(int device, int index, int state);
    void setName(int device, int database, int index, const std::string& text);  // type 6
    // A revertive as a driver would send it, without changing the store (kind 1, 2 or 3).
    void injectRevertive(DeviceKind kind, int device, int index, int value, const std::string& text);
    const DeviceStore& devices() const;
    void attachModel(int device, std::shared_ptr<DeviceModel> model, int slot = -1);
    void setLatency(int device, int64_t ms);  // revertives of this device's writes wait ms
    bool registered(const Component& component, DeviceKind kind, int device, int index) const;

    // --- driver processes (panel_host/drivers.h): the site's, and any started later ---
    Driver& addDriver(const DriverSpec& spec);
    Driver* driver(int device);  // the present one of the device, else the first declared; null if none

    // --- plug-ins and stubs ---
    void usePlugin(const std::string& name, const std::filesystem::path& sharedObject);
    void useStub(const std::string& pluginName);  // place a stub wherever this plug-in is named
    void registerStub(const std::string& name, StubFactory factory);
    std::vector<std::filesystem::path>& pluginDirs();

    // --- records ---
    Transcript& transcript();
    const Transcript& transcript() const;
    std::vector<std::string> rootNotifications() const;  // "<path>: <text>" of HN from root components
    std::vector<std::string> navigations() const;        // NA targets
    // Broken contracts: reply buffers not handed back or handed back twice, commands after
    // "AS", "AS" missing or not last, type-3 answers not freed.
    const std::vector<std::string>& violations() const;
    // Faults of the site's layouts, each "<file>:<line>: ...": lines the layout format does not
    // know, a layout shown inside itself (its components there become recording stubs), more
    // than 4096 components alive (further children stay empty), nesting deeper than 24 levels.
    const std::vector<std::string>& layoutErrors() const;
    // Polls (RP, IP, GP) that reached indexes the poller had not registered for, each
    // "<path>: <command>". As a real host does, only the registered indexes are answered; the
    // rest get no revertive and a note in the transcript. No fault: nothing fails on them.
    const std::vector<std::string>& unansweredPolls() const;
    // Plug-ins named (by a caller or a layout) that could not be found or loaded, each
    // "<instance path>: ...": a recording stub stands in where no stub was asked for.
    const std::vector<std::string>& pluginErrors() const;
    size_t outstandingReplies() const;
    void note(const std::string& text, const std::string& component = {});

    const HostOptions& options() const;
    HostOptions& options();
    const Site& site() const;

    struct Impl;

private:
    friend class Component;
    friend class HostPort;
    std::unique_ptr<Impl> impl_;
};

// Where a plug-in named N is found: the first of
//   <dir>/<folder>/libN.so, <dir>/libN.so  for each plug-in dir of the site and host, in order,
// where folder is the component's folder under the panels root. Build trees mirror the panels
// folder, so the default dir (the build tree's panels/) finds every plug-in built with it.
std::optional<std::filesystem::path> locatePlugin(const std::vector<std::filesystem::path>& dirs,
                                                  const std::string& name, const std::string& folder);

// While it lives the process works in dir (the library resolves layout lists relative to it).
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& dir);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace panel_host
