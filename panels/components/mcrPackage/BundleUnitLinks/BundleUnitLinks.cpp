#include "BundleUnitLinks.h"

#include "kelm_export.h"
#include "kelm_package_formats.h"

namespace {

const char* const ownPanel = "1";
const char* const packageList = "LB_PTI";

const int registerTimer = 1;
const int registerDelay = 400;

const int firstPackage = 1;
const int lastPackage = 80;
const int sourceNameDatabase = 0;

}  // namespace

BundleUnitLinks::BundleUnitLinks(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path), packageDevice(-1), routerDevice(-1), deviceIndex(0) {
    introspection.events({"notify=*"})
        .commands({"myParam=[value]"})
        .setting("ScePkgInstance", packageInstance)
        .setting("deviceindex", deviceIndex)
        .setting("rtrinstance", routerInstance);
    forgetPtiDevices();
    panelShow(ownPanel, "BundleUnitLinks.kelm_ui");
}

// The list is a display only; its selections have no effect.
void BundleUnitLinks::buttonCallback(buttonNotify*) {}

kelm_string BundleUnitLinks::parentCallback(parentNotify* notify) {
    const kelm_string command = notify->command();
    const kelm_string value = notify->value();

    if (command == "ScePkgInstance") {
        const int before = packageDevice;
        if (storeInstance(value, packageInstance, packageDevice) && packageDevice != before) {
            rebuildList();
        }
    } else if (command == "deviceindex") {
        deviceIndex = value.toInt();
        timerStart(registerTimer, registerDelay);
        textPut("clear", ownPanel, packageList);
        // The list is empty now: the poll that follows adds every package again, and nothing
        // may be removed that was listed under the previous device.
        forgetPtiDevices();
        if (deviceIndex > 0) {
            controlShow(ownPanel, packageList);
        } else {
            controlHide(ownPanel, packageList);
        }
    } else if (command == "rtrinstance") {
        const int before = routerDevice;
        routerInstance = value;
        routerDevice = lookupDevice(routerInstance);
        if (routerDevice != before) {
            rebuildList();
        }
    }
    return kelm_string();
}

void BundleUnitLinks::timerCallback(int id) {
    timerStop(id);
    if (id != registerTimer) {
        return;
    }
    // The package infodriver given before serves nothing once another one is.
    if (registeredDevice != -1 && registeredDevice != packageDevice) {
        infoUnregister(registeredDevice);
    }
    registeredDevice = -1;
    if (packageDevice == -1 || deviceIndex <= 0) {
        // Nothing was registered on a device that was never given.
        if (packageDevice != -1) {
            infoUnregister(packageDevice);
        }
        return;
    }
    infoRegister(packageDevice, firstPackage, lastPackage, false);
    infoPoll(packageDevice, firstPackage, lastPackage);
    registeredDevice = packageDevice;
}

void BundleUnitLinks::revertiveCallback(revertiveNotify* notify) {
    const int slot = notify->index();
    // With no device every empty PTI item would match; such revertives are late ones of a
    // registration that was just dropped.
    if (notify->kind() != kelmKindInfo || packageDevice == -1 || notify->device() != packageDevice ||
        slot < 0 || slot > lastSlot || deviceIndex <= 0) {
        return;
    }
    kelm_string packageName;
    if (routerDevice != -1) {
        routerName(routerDevice, sourceNameDatabase, slot, packageName);
    }
    const BundleTierList package(notify->text());
    const int first = package.item(BundleTierList::ptiDeviceItem1);
    const int second = package.item(BundleTierList::ptiDeviceItem2);

    if (previousFirst[slot] == deviceIndex || previousSecond[slot] == deviceIndex) {
        textPut(kelm_string("remove.text=%1").arg(packageName), ownPanel, packageList);
    }
    if (package.usesPtiDevice(deviceIndex)) {
        textPut("add", packageName, ownPanel, packageList);
    }
    previousFirst[slot] = first;
    previousSecond[slot] = second;
}

// The list holds the names of another package infodriver's packages, or names from another
// router: a package that stopped using the device would be removed under a name the list does
// not hold and stay listed. It is built again from a new poll, as for a new device index.
void BundleUnitLinks::rebuildList() {
    textPut("clear", ownPanel, packageList);
    forgetPtiDevices();
    if (deviceIndex > 0) {
        timerStart(registerTimer, registerDelay);
    }
}

void BundleUnitLinks::forgetPtiDevices() {
    for (int slot = 0; slot <= lastSlot; ++slot) {
        previousFirst[slot] = 0;
        previousSecond[slot] = 0;
    }
}

KELM_CLIENT_SCRIPT(BundleUnitLinks)
