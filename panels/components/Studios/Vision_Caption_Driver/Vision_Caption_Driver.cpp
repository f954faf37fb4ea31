#include "Vision_Caption_Driver.h"

#include "kelm_export.h"

using namespace tv_network;

namespace {

const char* const ownPanel = "1";
const char* const popupPanel = "2";
const char* const ownLayout = "Vision_Caption_Driver.kelm_ui";
const char* const popupLayout = "TVPEL_GFX_Popup.kelm_ui";

const int loadTimer = 1;
const int loadDelayMs = 100;

// Keyer routers used when the location does not name its own.
const int defaultKeyer2Device = 11;
const int defaultKeyer3Device = 12;

// The controls that carry the state colours, in the order they are painted.
const char* const stateControls[] = {"BACKGROUND", "ENGINE", "STYLE", "CONTROLLER", "BYPASS"};

// A missing key keeps the fallback instead of turning into device 0.
int deviceSetting(const kelm_string& node, const char* key, int fallback) {
    const kelm_string text = configText(node, key);
    return text.length() == 0 ? fallback : text.toInt();
}

}  // namespace

Vision_Caption_Driver::Vision_Caption_Driver(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      switcherDevice(0),
      combinerDevice(0),
      engine(0),
      location(0),
      park(0),
      engineSource(0),
      engineDestination(0),
      fillSource(0),
      keySource(0),
      keyer2{defaultKeyer2Device, 0, 0},
      keyer3{defaultKeyer3Device, 0, 0},
      registeredSwitcher(0),
      loadedEngine(0),
      popupOpen(false) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("engine", engine, ComponentIntrospection::listedAndByName)
        .setting("distribution", distribution)
        .setting("state", state)
        .setting("location", location)
        .setting("combinerInstance", combinerInstance)
        .setting("park", park);
}

kelm_string Vision_Caption_Driver::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        storeInstance(value, instance, switcherDevice);
    } else if (command == "engine") {
        if (!hasSlots(value.toInt())) {
            debug("Vision_Caption_Driver:: engine '%1' has no slots: ignored\n", value);
        } else if (value.toInt() != engine) {
            // The load decides whether the engine really changed: the switching screen puts
            // every orphan on its tile in turn, so a run that ends on the engine shown changes
            // nothing, and its pop-up stays open.
            engine = value.toInt();
            timerStart(loadTimer, loadDelayMs);
        }
    } else if (command == "distribution") {
        distribution = value;
    } else if (command == "location") {
        location = value.toInt();
    } else if (command == "state") {
        if (value != state) {
            state = value;
            showState();
        }
    } else if (command == "combinerInstance") {
        storeInstance(value, combinerInstance, combinerDevice);
    } else if (command == "park") {
        park = value.toInt();
    }
    return kelm_string();
}

void Vision_Caption_Driver::timerCallback(int id) {
    // Every tick is a load: a burst of engine changes gives one.
    timerStop(id);
    loadEngine();
}

void Vision_Caption_Driver::readConfiguration() {
    const kelm_string engineAt = engineNode(engine);
    engineName = configText(engineAt, "Name");
    engineSource = configNumber(engineAt, "Source");
    engineDestination = configNumber(engineAt, "Destination");
    bypassP = GpiContact{configNumber(engineAt, "BypassDeviceP"), configNumber(engineAt, "BypassGPIP")};
    bypassQ = GpiContact{configNumber(engineAt, "BypassDeviceQ"), configNumber(engineAt, "BypassGPIQ")};

    distributionColours = readColours(kelm_string("Distributions.") + distribution);
    nextColours = readColours(nextNode);
    snatchbackColours = readColours(snatchbackNode);

    const kelm_string locationAt = locationNode(kelm_string(location));
    locationName = configText(locationAt, "Name");
    keyer2 = Keyer{deviceSetting(locationAt, "DSK2_Device", defaultKeyer2Device),
                   configNumber(locationAt, "DSK2_Fill"), configNumber(locationAt, "DSK2_Key")};
    keyer3 = Keyer{deviceSetting(locationAt, "DSK3_Device", defaultKeyer3Device),
                   configNumber(locationAt, "DSK3_Fill"), configNumber(locationAt, "DSK3_Key")};

    fillSource = configNumber(engineAt, "FillSource");
    keySource = configNumber(engineAt, "KeySource");
}

bool Vision_Caption_Driver::engineChanging() const {
    return engine != loadedEngine;
}

void Vision_Caption_Driver::forgetEngine() {
    // What the pop-up offers and who may use it were read for the engine that is leaving.
    closePopup();
    controller = kelm_string();
    // The slots of the engine loaded before no longer serve this tile.
    if (registeredSwitcher > 0) {
        infoUnregister(registeredSwitcher);
        registeredSwitcher = 0;
    }
    loadedEngine = 0;
}

void Vision_Caption_Driver::loadEngine() {
    readConfiguration();
    const bool sameEngine = engine == loadedEngine && switcherDevice == registeredSwitcher && engine > 0;
    if (!sameEngine) {
        forgetEngine();
    }
    if (switcherDevice < 1 || engine < 1) {
        panelRemove(ownPanel);
        return;
    }
    panelShow(ownPanel, ownLayout);

    if (!sameEngine) {
        // Nothing of the engine shown before stays on the tile until its own slots answer.
        textPut("text", kelm_string(), ownPanel, "STYLE");
        textPut("text", kelm_string(), ownPanel, "CONTROLLER");
        controlHide(ownPanel, "DSK");
    }
    for (const int slot : {engineStyleSlot(engine), engineControllerSlot(engine)}) {
        infoRegister(switcherDevice, slot, slot, true);
        infoPoll(switcherDevice, slot, slot);
    }
    registeredSwitcher = switcherDevice;
    loadedEngine = engine;
    textPut("text", engineName, ownPanel, "ENGINE");
    showState();
    // The same engine may now belong to another location (a location given since the last load).
    if (popupOpen && !controlledHere()) {
        debug("Vision_Caption_Driver:: pop-up of engine %1 closed: controlled by '%2', not by this location '%3'\n",
              kelm_string(engine), controller, locationName);
        removePopup();
    }

    if (keyer2.fill != 0 && keyer2.device > 0) {
        routerRegister(keyer2.device, keyer2.fill, keyer2.fill, false);
        routerPoll(keyer2.device, keyer2.fill, keyer2.fill);
    }
}

void Vision_Caption_Driver::showState() {
    controlHide(ownPanel, "NOW");
    controlHide(ownPanel, "NEXT");

    ColourPair colours;
    if (state == "NEXT") {
        colours = nextColours;
    } else if (state == "NOW") {
        colours = distributionColours;
    } else if (state == "SNATCHBACK" || state == "ORPHAN") {
        colours = snatchbackColours;
    } else if (state == "GFXSOURCE") {
        // The engine feeds the distribution and has a next source of its own: both marks show.
        colours = distributionColours;
        controlShow(ownPanel, "NOW");
        controlShow(ownPanel, "NEXT");
        textPut("colour.background", colours.background, ownPanel, "NOW");
        textPut("colour.background", colours.background, ownPanel, "NEXT");
        textPut("colour.text", colours.text, ownPanel, "NOW");
        textPut("colour.text", colours.text, ownPanel, "NEXT");
    }

    for (const char* control : stateControls) {
        textPut("colour.background", colours.background, ownPanel, control);
    }
    for (const char* control : stateControls) {
        textPut("colour.text", colours.text, ownPanel, control);
    }
}

void Vision_Caption_Driver::revertiveCallback(revertiveNotify* notify) {
    // The slots registered are those of the engine loaded; an engine given since is not read yet.
    if (loadedEngine < 1) {
        return;
    }
    if (notify->kind() == kelmKindInfo && notify->device() == registeredSwitcher) {
        if (notify->index() == engineStyleSlot(loadedEngine)) {
            textPut("text", notify->text(), ownPanel, "STYLE");
        } else if (notify->index() == engineControllerSlot(loadedEngine)) {
            controller = notify->text();
            textPut("text", controller, ownPanel, "CONTROLLER");
        }
    } else if (notify->kind() == kelmKindRouter && keyer2.fill != 0 && notify->device() == keyer2.device &&
               notify->index() == keyer2.fill) {
        if (notify->value() == fillSource) {
            controlShow(ownPanel, "DSK");
        } else {
            controlHide(ownPanel, "DSK");
        }
    }
}

void Vision_Caption_Driver::buttonCallback(buttonNotify* notify) {
    // One action per press: a key sends "pressed" and then "released", and acting on both
    // would open the pop-up, route and switch contacts twice.
    if (notify->value() == "pressed") {
        return;
    }
    const kelm_string panel = notify->panel();
    const kelm_string control = notify->id();
    if (panel == ownPanel) {
        if (control == "MON") {
            hostNotify(kelm_string("monitorgfx=") + kelm_string(engineSource));
        } else {
            openPopup();
        }
    } else if (panel == popupPanel) {
        popupAction(control);
    }
}

bool Vision_Caption_Driver::controlledHere() const {
    // Only the location that controls the engine may act on it. A location without a Name is
    // nobody's: an empty name must not match an empty controller slot.
    return locationName.length() != 0 && controller == locationName;
}

void Vision_Caption_Driver::openPopup() {
    if (engineChanging()) {
        // The load of the engine given comes within the load delay and reads who controls it.
        debug("Vision_Caption_Driver:: pop-up refused: waits for the load of engine %1\n", kelm_string(engine));
        return;
    }
    if (!controlledHere()) {
        debug("Vision_Caption_Driver:: engine %1 is controlled by '%2', not by this location '%3'\n",
              kelm_string(engine), controller, locationName);
        return;
    }
    panelPopup(popupPanel, popupLayout, 0, 0);
    popupOpen = true;
    if (state == "ORPHAN") {
        controlShow(popupPanel, "DROP");
    } else {
        controlHide(popupPanel, "DROP");
    }
}

void Vision_Caption_Driver::closePopup() {
    if (popupOpen) {
        removePopup();
    }
}

void Vision_Caption_Driver::removePopup() {
    panelRemove(popupPanel);
    popupOpen = false;
}

void Vision_Caption_Driver::popupAction(const kelm_string& control) {
    if (control == "CLOSE") {
        removePopup();
        return;
    }
    if (control != "DSK" && control != "BYPASS" && control != "DROP") {
        return;
    }
    // The tile has been given another engine, which its load will show: the pop-up belongs to
    // the engine leaving, and nothing of it may act while the tile moves on.
    if (engineChanging()) {
        debug("Vision_Caption_Driver:: %1 refused: the tile moves to engine %2, pop-up of engine %3 closed, "
              "nothing sent\n",
              control, kelm_string(engine), kelm_string(loadedEngine));
        removePopup();
        return;
    }
    // Control of the engine can pass to another location while the pop-up is open: each key is
    // judged when it is pressed, not when the pop-up opened.
    if (!controlledHere()) {
        debug("Vision_Caption_Driver:: %1 refused: engine %2 is controlled by '%3', not by this location '%4', "
              "nothing sent\n",
              control, kelm_string(engine), controller, locationName);
        removePopup();
        return;
    }
    if (control == "DSK") {
        routeToKeyers();
        removePopup();
    } else if (control == "BYPASS") {
        bypass();
        removePopup();
    } else if (control == "DROP") {
        // Parks the engine's input; the pop-up stays open.
        if (engineDestination != 0 && park != 0 && combinerDevice > 0) {
            routerCrosspoint(combinerDevice, park, engineDestination, "FULL", false);
        }
    }
}

void Vision_Caption_Driver::routeToKeyers() {
    const struct {
        int device;
        int source;
        int dest;
    } routes[] = {
        {keyer2.device, fillSource, keyer2.fill},
        {keyer2.device, keySource, keyer2.key},
        {keyer3.device, fillSource, keyer3.fill},
        {keyer3.device, keySource, keyer3.key},
    };
    for (const auto& route : routes) {
        if (route.device > 0 && route.source != 0 && route.dest != 0) {
            routerCrosspoint(route.device, route.source, route.dest, kelm_string(), false);
        }
    }
}

void Vision_Caption_Driver::bypass() {
    // Both contacts on; switching the bypass off again is not this tile's job.
    for (const GpiContact& contact : {bypassP, bypassQ}) {
        if (contact.device > 0 && contact.index > 0) {
            gpiSet(contact.device, true, contact.index, false);
        } else {
            debug("Vision_Caption_Driver:: engine %1 has no bypass contact configured\n", kelm_string(engine));
        }
    }
}

KELM_CLIENT_SCRIPT(Vision_Caption_Driver)
