// The keys that act at once on other devices for the shown package (clean-feed queue, automatic
// naming, automatic radio title, desk package monitor) and BACK, which closes the page.
#include "hubBundleMatrix.h"

#include "kelm_router_formats.h"

void hubBundleMatrix::actionEvent(const kelm_string& id) {
    if (id == "BACK") {
        closePage();
    } else if (id == "AUTONP_ON" || id == "AUTONP_OFF") {
        setAutoNaming(id == "AUTONP_ON");
    } else if (id == "ADDTO_Q") {
        addToQueue();
    } else if (id == "RADIO_AUTO") {
        radioAutoTitle();
    } else if (id == "CONSOLE_WATCH3") {
        watchOnDesk();
    }
}

void hubBundleMatrix::addToQueue() {
    if (!mayWriteForPackage("ADDTO_Q", "level list", bPackageRead)) {
        return;
    }
    const int first = slPackage.item(BundleTierList::cleanFeedLegItem).toInt();
    const int second = slPackage.item(BundleTierList::cleanFeedLegBItem).toInt();
    if (sScePtiSelection.isEmpty() || iCombinerDevice == unset || iCfqControlDevice == unset) {
        debug("BundleMatrix:: >>>> ADDTO_Q: no destination picked or devices not known");
        return;
    }
    iQueueDest = indexOf(iCombinerDevice, 1, sScePtiSelection);
    if (first == 0 || second == 0 || iQueueDest == 0) {
        debug("BundleMatrix:: >>>> ADDTO_Q: queue slots %1, %2 or destination %3 not set", kelm_string(first),
              kelm_string(second), kelm_string(iQueueDest));
        return;
    }
    CFQueueCommand::write(*this, iCfqControlDevice, CFQueueCommand::add(first, second, iQueueDest));
}

void hubBundleMatrix::setAutoNaming(bool on) {
    if (!mayWriteForPackage(on ? "AUTONP_ON" : "AUTONP_OFF")) {
        return;
    }
    if (iAutoTitleDevice == unset || iAutoNpSlot == unset) {
        debug("BundleMatrix:: >>>> automatic naming refused: no naming slot for package %1", kelm_string(iPkgSlot));
        return;
    }
    infoWrite(iAutoTitleDevice, on ? "1" : "0", iAutoNpSlot, false);
}

// The whole title record becomes "<first>+<second> - <third>" of the package's audio ports; the
// names are cleaned like typed fields, so that a '|' in a name cannot make extra fields, and the
// title is cut to what comes back whole in the title slot's revertive.
void hubBundleMatrix::radioAutoTitle() {
    if (!titleStoreRead("RADIO_AUTO") || !mayWriteForPackage("RADIO_AUTO", "level list", bPackageRead)) {
        return;
    }
    const int device = iTitleStoreDevice;
    if (device == unset || iLawoDevice == unset || iPkgSlot == unset) {
        debug("BundleMatrix:: >>>> RADIO_AUTO: no title device for package kind %1", kelm_string(iPac));
        return;
    }
    kelm_string first;
    kelm_string second;
    kelm_string third;
    routerName(iLawoDevice, iPac, slPackage.item(BundleTierList::audioItem1).toInt(), first);
    routerName(iLawoDevice, iPac, slPackage.item(BundleTierList::audioItem2).toInt(), second);
    routerName(iLawoDevice, iAltDirection, slPackage.item(BundleTierList::cleanFeedLegItem).toInt(), third);
    const kelm_string title = kelm_string("%1+%2 - %3")
                                  .arg(PackageTitleRecord::cleanField(first))
                                  .arg(PackageTitleRecord::cleanField(second))
                                  .arg(PackageTitleRecord::cleanField(third));
    infoWrite(device, title.truncatedToBytes(PackageTitleRecord::maxLength), iPkgSlot, false);
}

void hubBundleMatrix::watchOnDesk() {
    if (iCombinerDevice == unset || iPkgSlot == unset || iDeskPackageDest <= 0) {
        debug("BundleMatrix:: >>>> CONSOLE_WATCH3: no desk package monitor");
        return;
    }
    routerCrosspoint(iCombinerDevice, iPkgSlot, iDeskPackageDest, "FULL", false);
}

void hubBundleMatrix::closePage() {
    hostNotify("close");
    timerStop(formatFlashTimer);
    put("colour.background", "grey", "SOURCE_FORMAT");
    deselectAndClearPicker();
    if (!sTitleField.isEmpty()) {
        put("colour.background", "dark blue", sTitleField);
    }
    panelRemove(devicePanel);
    show("PAC_Keyboard");
    hide("V1_TRACE");
}
