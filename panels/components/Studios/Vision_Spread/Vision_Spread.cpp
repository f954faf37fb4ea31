/*
 * Runs the tile of one distribution: it follows the source the combiner routes to the feed and the
 * switcher slots naming the next source and the owner, and turns them into texts, colours, keys
 * and the two engine tiles. A new distribution number clears the old display at once and is loaded
 * by a timer; until then distribution and loadedDistribution normally differ, and revertives and
 * keys are dropped. The load watches the feed's destination and the distribution's slots. When an
 * engine's output turns up in the feed, that revertive adds watches on the engine's input and
 * slots, so the source behind it can be shown. Operator keys write offers into the switcher or ask
 * the host for monitoring.
 */
#include "Vision_Spread.h"

#include "kelm_export.h"

using namespace tv_network;

namespace {

const char* const ownPanel = "1";
const char* const ownLayout = "Vision_Spread.kelm_ui";

const int loadTimer = 1;
const int distributionFlashTimer = 2;
const int engineFlashTimer = 3;
// Parameters that arrive within this delay after a distribution change are already stored when
// loadDistribution reads them.
const int loadDelayMs = 100;
const int flashPeriodMs = 500;

// A source that may always be offered, whatever the location.
const int alwaysOfferable = 2097;

}  // namespace

// Zero means none for the devices, sources, engines and destinations here. With loadedDistribution
// at 0, revertives and button presses have no effect until the first load of a real distribution.
Vision_Spread::Vision_Spread(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      switcherDevice(0),
      combinerDevice(0),
      distribution(0),
      workstation(0),
      distributionDestination(0),
      nowSource(0),
      nextSource(0),
      nowEngine(0),
      nextEngine(0),
      nowEngineInput(0),
      nextEngineInput(0),
      shownSource(0),
      engineInputSource(0),
      monitoringSource(0),
      outputWorld(0),
      outputUK(0),
      outputClean(0),
      distributionFlashPhase(false),
      engineFlashPhase(false),
      loadedDistribution(0),
      nowSourceRead(false),
      engineInputRead(false) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("distribution", distribution)
        .setting("combinerInstance", combinerInstance);
}

kelm_string Vision_Spread::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        // Storing an instance starts no load. The device has to be known when loadDistribution
        // runs, because watchSlot and watchDestination register nothing while it is 0.
        storeInstance(value, instance, switcherDevice);
    } else if (command == "combinerInstance") {
        storeInstance(value, combinerInstance, combinerDevice);
    } else if (command == "distribution") {
        // A refused number changes nothing: the distribution shown before stays loaded and keeps
        // working.
        if (!hasSlots(value.toInt())) {
            debug("Vision_Spread:: distribution '%1' has no slots: ignored\n", value);
        } else if (value.toInt() != distribution) {
            // The display is cleared now, not at the load, so nothing of the old feed can be read
            // as the new one's during the delay. loadedDistribution keeps the old number until the
            // timer fires: going from 2 to 5, it stays 2 while distribution is already 5, and that
            // difference holds back revertives and keys.
            forgetDistribution();
            distribution = value.toInt();
            timerStart(loadTimer, loadDelayMs);
        }
    } else if (command == "location") {
        if (value != location) {
            location = value;
            readLocation();
        }
    }
    return kelm_string();
}

void Vision_Spread::readLocation() {
    const kelm_string node = locationNode(location);
    outputWorld = configNumber(node, "OutputWorld");
    outputUK = configNumber(node, "OutputUK");
    outputClean = configNumber(node, "OutputClean");
    // Kept as separate entries split at the commas, which updateOffer searches for a source number
    // written as text.
    controlledSources.fromString(configText(node, "ControlledSources"), ',');
}

void Vision_Spread::timerCallback(int id) {
    if (id == distributionFlashTimer) {
        flashDistribution();
    } else if (id == engineFlashTimer) {
        flashEngine();
    } else {
        // The flash timers are left running so that they fire again every period; any other timer
        // is stopped at its first firing, which makes the load run once per start.
        timerStop(id);
        if (id == loadTimer) {
            loadDistribution();
        }
    }
}

void Vision_Spread::forgetDistribution() {
    // What was read and shown for the distribution that is leaving (its sources, its engines,
    // its owners' flashes and the keys they allowed) is not the next one's.
    nowSource = 0;
    nextSource = 0;
    shownSource = 0;
    engineInputSource = 0;
    nowEngine = 0;
    nextEngine = 0;
    nowEngineInput = 0;
    nextEngineInput = 0;
    nowSourceRead = false;
    engineInputRead = false;
    timerStop(distributionFlashTimer);
    timerStop(engineFlashTimer);
    // The controls exist only after a load has shown the panel, so before the first load, or after
    // a load that removed the panel, there is nothing to clear.
    if (loadedDistribution > 0) {
        for (const char* control : {"OFFER_1", "OFFER_2", "MON_2", "PRIMED_1", "PRIMED_2", "GFX_NOW", "GFX_NEXT",
                                    "SOURCE_NEXT1", "LINE_NEXT1", "SOURCE_NEXT2", "LINE_NEXT2", "NOW", "NEXT"}) {
            controlHide(ownPanel, control);
        }
        textPut("text", kelm_string(), ownPanel, "SOURCE_NOW");
    }
}

// Both lists are filled with "0" first, so that every engine has an item. Engine e sits at
// position e - 1: engine 3 is item 2 in engineSources and in engineInputs.
void Vision_Spread::readEngines() {
    engineSources.clear();
    engineInputs.clear();
    engineSources.setCount(engineCount, "0");
    engineInputs.setCount(engineCount, "0");
    for (int e = 1; e <= engineCount; ++e) {
        engineSources.replaceItem(configText(engineNode(e), "Source"), e - 1);
        engineInputs.replaceItem(configText(engineNode(e), "Destination"), e - 1);
    }
}

int Vision_Spread::engineWithSource(int source) const {
    // Source 0 is no source at all: an engine without a configured output must not match it.
    if (source == 0) {
        return 0;
    }
    // The lowest engine number wins if two engines are configured with the same source. With 140
    // as the source of engine 3 alone, source 140 gives 3.
    for (int e = 1; e <= engineCount; ++e) {
        if (engineSources[e - 1].toInt() == source) {
            return e;
        }
    }
    return 0;
}

// The poll fetches the present routing as a revertive, so the tile need not wait for the next
// change. Watches add up as engines come and go in the feed, until the next load unregisters the
// whole device.
void Vision_Spread::watchDestination(int dest) {
    if (combinerDevice > 0) {
        routerRegister(combinerDevice, dest, dest, true);
        routerPoll(combinerDevice, dest, dest);
    }
}

void Vision_Spread::watchSlot(int slot) {
    if (switcherDevice > 0) {
        infoRegister(switcherDevice, slot, slot, true);
        infoPoll(switcherDevice, slot, slot);
    }
}

void Vision_Spread::loadDistribution() {
    workstation = getWorkstation();
    // Read before anything is polled, because distributionRouted and nextSourceChanged look up
    // engines in these lists.
    readEngines();
    // The slots and destinations of the distribution loaded before no longer serve this tile.
    if (loadedDistribution > 0) {
        if (switcherDevice > 0) {
            infoUnregister(switcherDevice);
        }
        if (combinerDevice > 0) {
            routerUnregister(combinerDevice);
        }
    }
    // Stays 0 when there is no distribution to show, so callbacks remain without effect after the
    // panel is removed.
    loadedDistribution = 0;
    if (distribution < 1) {
        panelRemove(ownPanel);
        return;
    }
    panelShow(ownPanel, ownLayout);
    // Has to be set before the first watch: revertiveCallback drops whatever arrives while this
    // differs from distribution, including an answer delivered during the poll itself.
    loadedDistribution = distribution;

    const kelm_string node = distributionNode(distribution);
    distributionDestination = configNumber(node, "Destination");
    watchDestination(distributionDestination);

    distributionColours = readColours(node);
    const kelm_string name = configText(node, "Name");
    monitoringSource = configNumber(node, "MonitoringSource");
    nextColours = readColours(nextNode);
    snatchbackColours = readColours(snatchbackNode);

    textPut("text", name, ownPanel, "DISTRIBUTION");
    for (const char* control : {"DISTRIBUTION", "SOURCE_NOW", "NOW", "NEXT"}) {
        putColours(*this, distributionColours, ownPanel, control);
    }
    putColours(*this, nextColours, ownPanel, "SOURCE_NEXT1");
    putColours(*this, nextColours, ownPanel, "SOURCE_NEXT2");

    for (const char* control : {"LINE_NEXT1", "LINE_NEXT2", "GFX_NEXT"}) {
        controlHide(ownPanel, control);
    }
    // The slots come last because their revertives paint with the colours read above and show
    // controls that the loop before this one hides. Watched earlier, an answer arriving at once
    // could be painted over or hidden again.
    for (const int slot : {offerSlot(distribution), nextSlot(distribution), ownerSlot(distribution)}) {
        watchSlot(slot);
    }
}

// Each attribute name is a parameter of the engine tile. Later flashes and owner changes send only
// the state, so engine, distribution and location stand until the next call of this method.
void Vision_Spread::putOnEngineTile(const char* tile, int engine, const char* state) {
    textPut("engine", kelm_string(engine), ownPanel, tile);
    textPut("distribution", kelm_string(distribution), ownPanel, tile);
    textPut("location", location, ownPanel, tile);
    textPut("state", state, ownPanel, tile);
}

// ---- Revertives ------------------------------------------------------------------------------

void Vision_Spread::revertiveCallback(revertiveNotify* notify) {
    if (distribution < 1 || loadedDistribution != distribution) {
        return;
    }
    if (notify->kind() == kelmKindRouter && notify->device() == combinerDevice) {
        const int dest = notify->index();
        // The input tests for 0 keep an engine without a configured input from matching a
        // destination numbered 0. Inputs of engines that have left the feed may still be watched,
        // but no longer match and are ignored.
        if (dest == distributionDestination) {
            distributionRouted(*notify);
        } else if (nowEngineInput != 0 && dest == nowEngineInput) {
            engineInputRouted(*notify);
        } else if (nextEngineInput != 0 && dest == nextEngineInput) {
            textPut("text", notify->text(), ownPanel, "SOURCE_NEXT1");
        }
    } else if (notify->kind() == kelmKindInfo && notify->device() == switcherDevice) {
        // Slots of engines that were in the feed earlier also stay registered until the next load.
        // Comparing with the slot numbers of the present nowEngine drops their revertives.
        const int slot = notify->index();
        if (slot == nextSlot(distribution)) {
            nextSourceChanged(slotNumber(notify->text()));
        } else if (slot == ownerSlot(distribution)) {
            distributionOwnerChanged(notify->text());
        } else if (nowEngine > 0 && slot == engineNextSlot(nowEngine)) {
            engineNextChanged(slotNumber(notify->text()));
        } else if (nowEngine > 0 && slot == engineOwnerSlot(nowEngine)) {
            engineOwnerChanged(notify->text());
        }
    }
}

// A plain source is shown by its own name. An engine's output is not: if 140 is the output of
// engine 3 and its input is destination 90, GFX_NOW shows engine 3, destination 90 is watched, and
// SOURCE_NOW gets its text from the revertive of 90 in engineInputRouted.
void Vision_Spread::distributionRouted(const revertiveNotify& revertive) {
    nowSource = revertive.value();
    nowSourceRead = true;
    const int engine = engineWithSource(nowSource);
    if (engine == 0) {
        controlHide(ownPanel, "GFX_NOW");
        textPut("text", revertive.text(), ownPanel, "SOURCE_NOW");
        engineInputSource = 0;
        engineInputRead = false;
        nowEngineInput = 0;
        shownSource = nowSource;
    } else {
        controlShow(ownPanel, "GFX_NOW");
        const int input = engineInputs[engine - 1].toInt();
        // A repeated revertive for the same engine and input keeps the source already read, so
        // OFFER_2 is not refused again without cause.
        if (engine != nowEngine || input != nowEngineInput) {
            // The source routed into the engine that was in the feed before is not this one's.
            engineInputSource = 0;
            engineInputRead = false;
        }
        nowEngine = engine;
        putOnEngineTile("GFX_NOW", engine, "NOW");
        // Set before the watch, because revertiveCallback recognises the poll's answer by this
        // number. The same holds for nowEngine and the two slots below.
        nowEngineInput = input;
        watchDestination(nowEngineInput);
        watchSlot(engineNextSlot(engine));
        watchSlot(engineOwnerSlot(engine));
    }
    updateOffer(nowSource);
}

void Vision_Spread::engineInputRouted(const revertiveNotify& revertive) {
    textPut("text", revertive.text(), ownPanel, "SOURCE_NOW");
    engineInputSource = revertive.value();
    // Lets OFFER_2 act from here on. The source is also kept in shownSource, by which
    // nextSourceChanged later judges OFFER_1.
    engineInputRead = true;
    shownSource = engineInputSource;
    updateOffer(shownSource);
}

void Vision_Spread::nextSourceChanged(int source) {
    // Stored before updateOffer is called, which tests it.
    nextSource = source;
    if (source == 0) {
        for (const char* control : {"GFX_NEXT", "SOURCE_NEXT1", "LINE_NEXT1", "NOW", "NEXT", "MON_2", "OFFER_1"}) {
            controlHide(ownPanel, control);
        }
        return;
    }
    for (const char* control : {"SOURCE_NEXT1", "LINE_NEXT1", "NOW", "NEXT"}) {
        controlShow(ownPanel, control);
    }
    updateOffer(shownSource);

    const int engine = engineWithSource(source);
    if (engine == 0) {
        controlHide(ownPanel, "GFX_NEXT");
        controlShow(ownPanel, "SOURCE_NEXT1");
        controlShow(ownPanel, "MON_2");
        kelm_string name;
        routerName(combinerDevice, 0, source, name);
        // MON_2 later reads this text back to find the source to monitor. With an engine next, the
        // revertive of the engine's input writes it instead.
        textPut("text", name, ownPanel, "SOURCE_NEXT1");
    } else {
        controlShow(ownPanel, "GFX_NEXT");
        nextEngine = engine;
        putOnEngineTile("GFX_NEXT", engine, "NEXT");
        nextEngineInput = engineInputs[engine - 1].toInt();
        watchDestination(nextEngineInput);
        controlShow(ownPanel, "MON_2");
    }
}

// The slot text is decoded against this workstation, so the same text can give EXECUTE on one desk
// and DISABLE on another. PRIMED_1 is shown while any workstation holds the feed.
void Vision_Spread::distributionOwnerChanged(const kelm_string& text) {
    switch (decodeControlOwner(text, workstation)) {
    case ControlOwner::own:
        hostNotify("cancontrol=EXECUTE");
        controlHide(ownPanel, "OFFER_1");
        controlShow(ownPanel, "PRIMED_1");
        timerStop(distributionFlashTimer);
        // The flash may have stopped in either phase, with the snatchback colours on the now or
        // the next line, so both are painted afresh.
        steadyLook("SOURCE_NEXT1");
        break;
    case ControlOwner::ownSnatchback:
        hostNotify("cancontrol=SNATCHBACK");
        controlHide(ownPanel, "OFFER_1");
        controlShow(ownPanel, "PRIMED_1");
        timerStart(distributionFlashTimer, flashPeriodMs);
        break;
    case ControlOwner::other:
        // Another workstation holds the feed; a flash already running is left as it is.
        hostNotify("cancontrol=DISABLE");
        controlHide(ownPanel, "OFFER_1");
        controlShow(ownPanel, "PRIMED_1");
        break;
    case ControlOwner::otherSnatchback:
        // The feed may be snatched back elsewhere: flashed here as a warning.
        hostNotify("cancontrol=DISABLE");
        controlHide(ownPanel, "OFFER_1");
        controlShow(ownPanel, "PRIMED_1");
        timerStart(distributionFlashTimer, flashPeriodMs);
        break;
    case ControlOwner::nobody:
        hostNotify("cancontrol=DISABLE");
        controlHide(ownPanel, "PRIMED_1");
        timerStop(distributionFlashTimer);
        steadyLook("SOURCE_NEXT1");
        break;
    }
}

void Vision_Spread::engineNextChanged(int source) {
    if (source == 0) {
        for (const char* control : {"SOURCE_NEXT2", "LINE_NEXT2", "OFFER_2"}) {
            controlHide(ownPanel, control);
        }
        return;
    }
    for (const char* control : {"SOURCE_NEXT2", "LINE_NEXT2", "OFFER_2"}) {
        controlShow(ownPanel, control);
    }
    kelm_string name;
    routerName(combinerDevice, 0, source, name);
    textPut("text", name, ownPanel, "SOURCE_NEXT2");
    // In this state the engine tile keeps the distribution's colours and shows its NOW and NEXT
    // marks.
    textPut("state", "GFXSOURCE", ownPanel, "GFX_NOW");
}

void Vision_Spread::engineOwnerChanged(const kelm_string& text) {
    switch (decodeControlOwner(text, workstation)) {
    case ControlOwner::own:
        hostNotify("cancontrol=EXECUTE");
        controlHide(ownPanel, "OFFER_2");
        controlShow(ownPanel, "PRIMED_2");
        timerStop(engineFlashTimer);
        steadyLook("SOURCE_NEXT2");
        break;
    case ControlOwner::ownSnatchback:
        hostNotify("cancontrol=SNATCHBACK");
        controlHide(ownPanel, "OFFER_2");
        controlShow(ownPanel, "PRIMED_2");
        timerStart(engineFlashTimer, flashPeriodMs);
        break;
    default:
        // On the engine slot another workstation's control counts as nobody's.
        hostNotify("cancontrol=DISABLE");
        controlHide(ownPanel, "PRIMED_2");
        timerStop(engineFlashTimer);
        steadyLook("SOURCE_NEXT2");
        break;
    }
}

// ---- Looks -----------------------------------------------------------------------------------

void Vision_Spread::updateOffer(int source) {
    // Source 0 is nothing routed: it never matches an output the location lacks.
    const bool offerable = source != 0 && (source == outputWorld || source == outputUK ||
                                           source == outputClean || source == alwaysOfferable ||
                                           controlledSources.find(kelm_string(source)) != -1);
    // The key needs both a next source and a present source this location may give up. Routing
    // changes and next-slot changes both lead here, so their revertives may arrive in either
    // order.
    if (nextSource != 0 && offerable) {
        controlShow(ownPanel, "OFFER_1");
    } else {
        controlHide(ownPanel, "OFFER_1");
    }
}

// nextLine is SOURCE_NEXT1 when the distribution's owner changed and SOURCE_NEXT2 when the
// engine's did; only that line gets the next colours back.
void Vision_Spread::steadyLook(const char* nextLine) {
    textPut("state", "NOW", ownPanel, "GFX_NOW");
    textPut("state", "NEXT", ownPanel, "GFX_NEXT");
    putColours(*this, distributionColours, ownPanel, "SOURCE_NOW");
    putColours(*this, nextColours, ownPanel, nextLine);
}

// Each firing swaps which side carries the snatchback look: starting from false, first the next
// side, 500 ms later the now side, so a full cycle takes one second. The phase is not reset when
// the timer stops, so a later flash may begin with either side.
void Vision_Spread::flashDistribution() {
    if (distributionFlashPhase) {
        textPut("state", "SNATCHBACK", ownPanel, "GFX_NOW");
        putColours(*this, snatchbackColours, ownPanel, "SOURCE_NOW");
        textPut("state", "NEXT", ownPanel, "GFX_NEXT");
        putColours(*this, nextColours, ownPanel, "SOURCE_NEXT1");
    } else {
        textPut("state", "NOW", ownPanel, "GFX_NOW");
        putColours(*this, distributionColours, ownPanel, "SOURCE_NOW");
        textPut("state", "SNATCHBACK", ownPanel, "GFX_NEXT");
        putColours(*this, snatchbackColours, ownPanel, "SOURCE_NEXT1");
    }
    distributionFlashPhase = !distributionFlashPhase;
}

// Alternates like flashDistribution, but only on the two source lines; the engine tiles keep their
// state.
void Vision_Spread::flashEngine() {
    putColours(*this, engineFlashPhase ? snatchbackColours : distributionColours, ownPanel, "SOURCE_NOW");
    putColours(*this, engineFlashPhase ? nextColours : snatchbackColours, ownPanel, "SOURCE_NEXT2");
    engineFlashPhase = !engineFlashPhase;
}

// ---- Operator keys and engine tiles ------------------------------------------------------------

void Vision_Spread::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string control = notify->id();
    const kelm_string value = notify->value();
    // MON_1 is not hidden while a new distribution waits for its load, and monitoringSource still
    // belongs to the old one. Without this test the key would ask for the old feed.
    if (loadedDistribution != distribution) {
        debug("Vision_Spread:: %1 refused: waits for the load of distribution %2, nothing sent\n", control,
              kelm_string(distribution));
        return;
    }
    // Keys act on release only, so one click acts once. For the engine tiles the value is passed
    // on unchanged: 140 becomes monitordist=140.
    if (value != "released") {
        // An engine tile asks for its output to be monitored.
        if (control == "GFX_NOW" || control == "GFX_NEXT") {
            hostNotify(kelm_string("monitordist=") + value);
        }
        return;
    }
    if (control == "MON_1") {
        hostNotify(kelm_string("monitordist=") + kelm_string(monitoringSource));
    } else if (control == "MON_2") {
        // The displayed name is turned back into a router index. With an engine next, the name is
        // that of the source routed into it, so that source is monitored and not the engine's
        // output.
        kelm_string name;
        textGet("text", ownPanel, "SOURCE_NEXT1", name);
        hostNotify(kelm_string("monitordist=") + kelm_string(routerIndex(combinerDevice, 0, name)));
    } else if (control == "OFFER_1") {
        // nowSource is 0 both before the first revertive and when source 0 is routed, so a
        // separate flag tells whether it was read. It also covers a switch away and back within
        // the load delay, when the numbers match again but the source has been forgotten.
        if (nowSourceRead) {
            offer(kelm_string(nowSource), offerSlot(distribution));
        } else {
            debug("Vision_Spread:: OFFER_1 refused: waits for the source on distribution %1, nothing offered\n",
                  kelm_string(distribution));
        }
    } else if (control == "OFFER_2") {
        offerEngineInput();
    }
}

void Vision_Spread::offer(const kelm_string& text, int slot) {
    if (switcherDevice > 0) {
        infoWrite(switcherDevice, text, slot, false);
    }
}

// The now engine stays when the feed leaves it, and so may its offer key. Without an engine
// input in the feed (the feed left the engine, or the engine has no input configured) there is
// no source routed into it to offer, and none will be read; with one, the poll the feed's
// revertive started brings it.
void Vision_Spread::offerEngineInput() {
    if (nowEngine < 1) {
        return;
    }
    if (nowEngineInput == 0) {
        debug("Vision_Spread:: OFFER_2 refused: no engine input feeds distribution %1, nothing offered\n",
              kelm_string(distribution));
    } else if (!engineInputRead) {
        debug("Vision_Spread:: OFFER_2 refused: waits for the source routed into engine %1, nothing offered\n",
              kelm_string(nowEngine));
    } else {
        // With engine 3 in the feed, output 140 and source 12 on its input, OFFER_2 writes 12 into
        // engine 3's offer slot, whereas OFFER_1 writes 140 into the distribution's.
        offer(kelm_string(engineInputSource), engineOfferSlot(nowEngine));
    }
}

KELM_CLIENT_SCRIPT(Vision_Spread)
