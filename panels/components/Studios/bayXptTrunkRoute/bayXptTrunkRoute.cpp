/*
 * Runs a panel that shows the state of a set of highways and lets the user pick a source and
 * request a highway to a destination set by the parent. Parent settings arrive first and are
 * stored; storing a new router instance starts a timer, and when it fires the highway table is
 * read and the devices are registered and polled. Replies then update the tallies and the free
 * count, using the destinations and type counts gathered during that read. Button events go the
 * other way: they set the current source, and the request combines it with the type and
 * destination.
 */
#include "bayXptTrunkRoute.h"

#include "kelm_export.h"
#include "kelm_highway_manager.h"

namespace {

const char* const ownPanel = "1";
const char* const groupPicker = "Sce_Groups";
const char* const gridPicker = "Sce_Grid";
const char* const listPicker = "SCE_AZ_LIST";
const char* const sourceIndexLabel = "Sce_Index";
const char* const sourceNameLabel = "Sce_Selected";
const char* const freeLabel = "Highway_Total_1";

const int startUpTimer = 1;
// Database numbers passed to the router name lookups. Source names are read from the router
// device, but destination names are read from the button map device.
const int sourceNames = 0;
const int destNames = 1;

}  // namespace

// A device number of 0 means not set yet, which the later "> 0" tests rely on. highwayDests starts
// with one dummy entry because highways are numbered from 1, so a size of 1 means no highways.
bayXptTrunkRoute::bayXptTrunkRoute(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      routerDevice(0),
      btnmapDevice(0),
      hwyMgrDevice(0),
      source(0),
      dest(0),
      highwayDests(1, 0),
      type1Count(0),
      type2Count(0),
      type3Count(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("btnmapinstance", btnmapInstance)
        .setting("hwymgrinstance", hwyMgrInstance)
        .setting("dest", dest)
        .setting("type", type)
        .setting("highwayprefix", highwayPrefix)
        .setting("highwaylabel1", highwayLabel1)
        .setting("highwaylabel2", highwayLabel2);
    panelShow(ownPanel, "bayXptTrunkRoute.kelm_ui");
}

kelm_string bayXptTrunkRoute::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "instance") {
        // Start-up is deferred to the timer, and it uses the button map and highway manager
        // instances as they stand when the timer fires. Storing either of those later does not run
        // start-up again.
        if (storeInstance(value, instance, routerDevice)) {
            timerStart(startUpTimer, 10);
        }
    } else if (command == "hwymgrinstance") {
        storeInstance(value, hwyMgrInstance, hwyMgrDevice);
    } else if (command == "btnmapinstance") {
        storeInstance(value, btnmapInstance, btnmapDevice);
    } else if (command == "dest") {
        // A repeated destination is skipped, which saves a name lookup and two label updates.
        if (value.toInt() != dest) {
            newDest(value.toInt());
        }
    } else if (command == "type") {
        if (value != type) {
            type = value;
        }
    } else if (command == "highwayprefix") {
        highwayPrefix = value;
        textPut("text", kelm_string("%1 HIGHWAY STATUS").arg(highwayPrefix), ownPanel, "Site_Highway_Title");
    } else if (command == "highwaylabel1") {
        highwayLabel1 = value;
        textPut("text", highwayLabel1, ownPanel, "Highway_Type_1");
    } else if (command == "highwaylabel2") {
        highwayLabel2 = value;
        textPut("text", highwayLabel2, ownPanel, "Highway_Type_2");
    }
    return kelm_string();
}

// The name is looked up only here, through the button map device held at this moment, so that
// instance has to be stored before the destination arrives.
void bayXptTrunkRoute::newDest(int newDest) {
    dest = newDest;
    textPut("text", kelm_string(dest), ownPanel, "Dest_Index");
    kelm_string name;
    routerName(btnmapDevice, destNames, dest, name);
    textPut("text", name, ownPanel, "Dest_Selected");
}

void bayXptTrunkRoute::timerCallback(int id) {
    // Stopping the timer first makes it a single shot, so start-up runs once per stored instance.
    timerStop(id);
    if (id == startUpTimer) {
        startUp();
    }
}

void bayXptTrunkRoute::startUp() {
    textPut("instance", btnmapInstance, ownPanel, groupPicker);
    textPut("instance.map", btnmapInstance, ownPanel, groupPicker);
    // The grid takes its names from the router but its layout map from the button map, so it needs
    // both instances.
    textPut("instance", instance, ownPanel, gridPicker);
    textPut("instance.map", btnmapInstance, ownPanel, gridPicker);
    textPut("instance", instance, ownPanel, listPicker);

    // Start-up can run again after an instance change. The counts are built by incrementing, so
    // without this reset each run would add to the previous totals.
    type1Count = type2Count = type3Count = 0;
    highwayDests.assign(1, 0);
    // Without a highway manager there is no database to read and no slot to watch.
    if (hwyMgrDevice <= 0) {
        debug("bayXptTrunkRoute:: >>>> no highway manager: no highways shown\n");
        return;
    }
    kelm_string countText;
    routerName(hwyMgrDevice, HighwayManagerDatabase::database, HighwayManagerDatabase::countEntry, countText);
    const int count = HighwayManagerDatabase::highwayCount(countText);
    if (count != countText.toInt()) {
        debug("bayXptTrunkRoute:: >>>> highway count '%1' read as %2\n", countText, kelm_string(count));
    }
    // One extra entry keeps index 0 unused: a count of 3 gives four entries, with highways at 1 to
    // 3. The sizing must come before the loop, because showHighway writes by index without
    // checking the range.
    highwayDests.assign(count + 1, 0);
    for (int k = 1; k <= count; ++k) {
        showHighway(k);
    }
    // This follows the loop because the in-use reply is set against type1Count, which is complete
    // only once every highway has been read.
    infoRegister(hwyMgrDevice, HighwayRequest::inUseSlot, HighwayRequest::inUseSlot, false);
    infoPoll(hwyMgrDevice, HighwayRequest::inUseSlot, HighwayRequest::inUseSlot);
}

void bayXptTrunkRoute::showHighway(int highway) {
    kelm_string name;
    routerName(hwyMgrDevice, HighwayManagerDatabase::database, HighwayManagerDatabase::nameEntry(highway), name);
    textPut("text", name, ownPanel, kelm_string("Hwy_%1").arg(highway));

    kelm_string destination;
    routerName(hwyMgrDevice, HighwayManagerDatabase::database, HighwayManagerDatabase::remoteDestEntry(highway),
               destination);
    const int remoteDest = destination.toInt();
    // Stored before the register and poll below, so that a reply can already be matched to this
    // highway. A highway without a usable destination is not polled, but it is still named and
    // counted by type.
    highwayDests[highway] = remoteDest;
    if (remoteDest > 0 && routerDevice > 0) {
        routerRegister(routerDevice, remoteDest, remoteDest, true);
        routerPoll(routerDevice, remoteDest, remoteDest);
    }

    kelm_string highwayType;
    routerName(hwyMgrDevice, HighwayManagerDatabase::database, HighwayManagerDatabase::typeEntry(highway),
               highwayType);
    if (highwayType == "1") {
        ++type1Count;
    } else if (highwayType == "2") {
        ++type2Count;
    } else if (highwayType == "3") {
        ++type3Count;
    }
}

void bayXptTrunkRoute::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    const kelm_string id = notify->id();
    const kelm_string event = notify->command();
    const kelm_string value = notify->value();
    // The grid reports a source by name and the list reports it by index. Each handler therefore
    // derives the missing half and passes the index to the other picker, keeping both on the same
    // source.
    if (id == groupPicker && event == "index") {
        groupPicked(value);
    } else if (id == gridPicker && event == "name") {
        sourceNamed(value);
    } else if (id == listPicker && event == "index") {
        sourceIndexed(value.toInt());
    } else if (id == "Request") {
        // A plain key sends a press and a release; one request is made per key stroke, on the
        // release, so the highway manager is not asked for two highways.
        if (!(event == "button" && value == "pressed")) {
            sendRequest();
        }
    } else if (id == "BACK" && value == "released") {
        hostNotify("close");
    }
}

void bayXptTrunkRoute::groupPicked(const kelm_string& group) {
    textPut("page", group, ownPanel, gridPicker);
    textPut("text", "", ownPanel, sourceNameLabel);
    textPut("text", "", ownPanel, sourceIndexLabel);
}

void bayXptTrunkRoute::sourceNamed(const kelm_string& name) {
    source = routerIndex(routerDevice, sourceNames, name);
    textPut("text", kelm_string(source), ownPanel, sourceIndexLabel);
    textPut("index", kelm_string(source), ownPanel, listPicker);
    textPut("text", name, ownPanel, sourceNameLabel);
}

void bayXptTrunkRoute::sourceIndexed(int index) {
    source = index;
    textPut("text", kelm_string(source), ownPanel, sourceIndexLabel);
    textPut("index", kelm_string(source), ownPanel, gridPicker);
    kelm_string name;
    routerName(routerDevice, sourceNames, source, name);
    textPut("text", name, ownPanel, sourceNameLabel);
}

void bayXptTrunkRoute::sendRequest() {
    const kelm_string request = HighwayRequest::text(type, source, dest);
    // Nothing is written when no request text could be built or no highway manager is set; the
    // debug line records the values that led to it.
    if (request.isEmpty() || hwyMgrDevice <= 0) {
        debug("bayXptTrunkRoute:: >>>> no request: type '%1' source %2 dest %3\n", type, kelm_string(source),
              kelm_string(dest));
        return;
    }
    infoWrite(hwyMgrDevice, request, HighwayRequest::requestSlot, false);
}

void bayXptTrunkRoute::revertiveCallback(revertiveNotify* notify) {
    // Router replies carry tallies and info replies carry the in-use figure. The device is
    // compared as well as the kind, and the "> 0" tests stop an unset device from matching a reply
    // numbered 0.
    if (notify->kind() == kelmKindRouter && routerDevice > 0 && notify->device() == routerDevice) {
        highwayTally(notify->index(), notify->text());
    } else if (notify->kind() == kelmKindInfo && hwyMgrDevice > 0 && notify->device() == hwyMgrDevice &&
               notify->index() == HighwayRequest::inUseSlot) {
        showFreeHighways(notify->text());
    }
}

void bayXptTrunkRoute::highwayTally(int destination, const kelm_string& text) {
    // Entries of 0 stand for highways with no destination and for the unused index 0, so a
    // destination of 0 must not reach the search.
    if (destination <= 0) {
        return;
    }
    // Several highways may end on one destination; each shows what it carries.
    for (size_t k = 1; k < highwayDests.size(); ++k) {
        // With entries 0, 12, 15, 12, a reply for destination 12 updates Hwy_Tally_1 and
        // Hwy_Tally_3.
        if (highwayDests[k] == destination) {
            textPut("text", text, ownPanel, kelm_string("Hwy_Tally_%1").arg(static_cast<int>(k)));
        }
    }
}

void bayXptTrunkRoute::showFreeHighways(const kelm_string& inUseText) {
    // Only highways of type "1" enter this figure. When no result comes back, the label keeps its
    // last text and colour.
    const std::optional<int> free = boundedDifference(type1Count, inUseText.toInt());
    if (!free) {
        debug("bayXptTrunkRoute:: >>>> highways in use '%1' is out of range: ignored\n", inUseText);
        return;
    }
    textPut("text", kelm_string(*free), ownPanel, freeLabel);
    // Two or more free highways show green; the last one, or none, shows yellow.
    textPut("colour.text", *free > 1 ? "green" : "yellow", ownPanel, freeLabel);
}

KELM_CLIENT_SCRIPT(bayXptTrunkRoute)
