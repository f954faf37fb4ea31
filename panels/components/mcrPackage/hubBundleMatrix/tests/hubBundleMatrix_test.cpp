// The package editor page's frame: construction, parameters, loading a source or destination
// package (exact command sequences), the revertives that fill the page, and that nothing of one
// package reaches the next.
#include "package_editor_site.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace package_editor;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// The order matters: rowParameters walks this list and the golden tests compare command by
// command, so it must match the order in which a load serves the rows. Rows that a package type
// hides, such as SMR on a destination, stay in the list because they are sent their parameters
// too.
const char* const rows[] = {"SDHD1", "SDHD2", "SMR",   "Audio_A1", "Audio_A2", "Audio_B1", "Audio_B2", "Cue_A", "Cue_B",
                            "Source_4W", "DCL", "Amber", "Buzz",    "Lawo_GPI", "PAL",      "DEVICE1",  "DEVICE2"};

// Compares the whole command list right after creation, so an extra command fails as surely as a
// missing one. The empty path is the second case because the panel file names must then carry no
// leading slash: "hubBundleMatrix.kelm_ui", not "/hubBundleMatrix.kelm_ui".
TEST(PackageEditorFrame, ConstructorPreparesThePanelsAndTheListSettingsOnly) {
    for (const std::string path : {"components/mcrPackage/hubBundleMatrix", ""}) {
        SCOPED_TRACE(path);
        TestHost host(packageSite().build());
        host.registerStub("Device_Groups", groupSelectorStandIn());
        Component& page = host.create(KELM_PLUGIN_PATH, path, "page");
        const std::string prefix = path.empty() ? "" : path + "/";
        EXPECT_THAT(page.sent(),
                    ElementsAre("PS '1' '" + prefix + "hubBundleMatrix.kelm_ui'",
                                "PI '2' '" + prefix + "mcrPackageVESK.kelm_ui'",
                                "PI '3' '" + prefix + "mcrPackageStd.kelm_ui'",
                                "PI '4' '" + prefix + "mcrBundleUnit.kelm_ui'", "ES 1280 960", "ES 1",
                                tp("notify.selection=true", "RTR_LIST"), tp("return = selected=true", "RTR_LIST"),
                                tp("return = selectedindex=true", "RTR_LIST"),
                                tp("notify.released=true", "PAC_Keyboard")));
        // One second is well past the 300 ms that a load waits, so a load wrongly started by the
        // constructor would have registered its slots by now.
        host.advance(1000);
        EXPECT_THAT(WithPrefix(page.sent(), "IR "), IsEmpty()) << "nothing is registered before the parameters";
    }
}

// Follows the parameters from first answer to load: what the page reports back, which parameters
// are enough to load, how a burst is gathered, and which slot values are turned away. The steps
// build on each other, since the page keeps its parameters from one to the next.
TEST(PackageEditorFrame, ParametersAnswerAndCoalesceIntoOneLoad) {
    TestHost host(packageSite().build());
    Component& page = createPage(host);
    EXPECT_EQ(page.parent("_events"), "notify=*");
    EXPECT_EQ(page.parent("_commands"), "myParam=[value]");
    page.parent("myParam=x");
    EXPECT_EQ(page.parent("return=myParam"), "myParam=x");

    // A slot alone loads nothing: no package infodriver yet.
    page.parent("slot=2");
    // The full 300 ms must pass here, otherwise an absent lookup would only mean that the load was
    // still waiting.
    host.advance(300);
    EXPECT_THAT(WithPrefix(page.sent(), "SD 'Q7_Rtr_Combiner'"), IsEmpty());

    // A burst of parameters within 300 ms gives one load.
    page.parent("Pac=0");
    page.parent("SceTitle=scetitle");
    page.parent("instance=scepkgs");
    // Three waits of 200, 200 and 300 ms put the parameters at 0, 200 and 400 ms and the check at
    // 700 ms. A delay counted from the first parameter would end at 300 ms, in the middle of the
    // burst, and the repeated slot=12 could then bring a second load.
    host.advance(200);
    page.parent("slot=12");
    host.advance(200);
    page.parent("slot=12");
    host.advance(300);
    EXPECT_THAT(WithPrefix(page.sent(), "SD 'Q7_Rtr_Combiner'"), ElementsAre("SD 'Q7_Rtr_Combiner'"));
    // Slot 2 was sent earlier but must not show up here, because the load takes the slot as it
    // stands when the delay ends.
    EXPECT_THAT(WithPrefix(page.sent(), "IR 30 "), ElementsAre("IR 30 12 12"));
    EXPECT_EQ(page.parent("return=all"),
              "instance=scepkgs\nslot=12\nPac=0\nSceTitle=scetitle\nDstTitle=\nAutoTitle=");

    // A package number that names no package is refused; the page stays on package 12.
    page.takeSent();
    // Zero, a negative number, a word and an empty value stand for the ways a slot can fail to
    // name a package. The record of sent commands was emptied just before, so whatever the next
    // check finds comes from one of these four.
    for (const char* bad : {"slot=0", "slot=-4", "slot=abc", "slot="}) {
        page.parent(bad);
    }
    host.advance(300);
    EXPECT_THAT(page.takeSent(), IsEmpty());
    EXPECT_THAT(page.parent("return=all"), ::testing::HasSubstr("slot=12\n"));
}

// Builds the expected commands for the rows: instance, slot and direction for each, then a label
// for the two rows whose text depends on the package type. Direction normally equals pac, is
// reversed for four rows, and stays 0 for DCL. With pac 0, SDHD1 gets 0 and Cue_A gets 1; with pac
// 1, SDHD1 gets 1, Cue_A gets 0 and DCL still 0.
std::vector<std::string> rowParameters(const std::string& instance, int slot, int pac) {
    std::vector<std::string> sent;
    for (const std::string row : rows) {
        int direction = pac;
        if (row == "Cue_A" || row == "Cue_B" || row == "Amber" || row == "Lawo_GPI") {
            direction = pac == 0 ? 1 : 0;
        } else if (row == "DCL") {
            direction = 0;
        }
        sent.push_back(tp("instance=" + instance, row));
        sent.push_back(tp("slot=" + std::to_string(slot), row));
        sent.push_back(tp("direction=" + std::to_string(direction), row));
        // The label follows the direction command of the same row, so it has to be added inside
        // the loop; collecting the labels at the end would break the exact comparison.
        if (row == "Source_4W") {
            sent.push_back(tp(pac == 0 ? "leveltext=Source|4 Wire" : "leveltext=Delec|Port", row));
        } else if (row == "DCL") {
            sent.push_back(tp(pac == 0 ? "leveltext=Internal|DCL" : "leveltext=Delec|Room", row));
        }
    }
    return sent;
}

// What every load sends first: the lookups, the reset of the previous package's state and the
// desk monitor.
std::vector<std::string> loadStart() {
    // The lookups stand first because later commands carry the device numbers they give, as in "RR
    // 20 9 9" for the desk monitor on the combiner. Labels, timers and the trace are reset before
    // anything of the new package is asked for, so a late answer cannot be mixed with old text.
    return {"SD 'Q7_Rtr_Combiner'", "SD 'Q7_Rtr_SDHD1'", "SD 'Q7_Rtr_SDHD2'", "SD 'Q7_Rtr_LAWO'",
            "SD 'Q7_Rtr_CFQControlID'", "SD 'Q7_Rtr_HighwayMgrControlID1'", "SD 'Q7_Rtr_HighwayMgrControlID2'",
            "SD 'Q7_Rtr_CombinerScePTI'", tp("clear", "SCE_PTI"), "ET 2", tp("colour.background=grey", "LBL_SAVE"),
            "ET 3", tp("text=", "LBL_MABSTATUS"), tp("colour.background=grey", "LBL_MABSTATUS"),
            tp("colour.text=black", "LBL_MABSTATUS"), "CH '1' 'V1_TRACE'", tp("text=", "LBL_TITLE"),
            tp("text=", "LBL_CIRCUIT"), tp("text=", "LBL_SOURCE"), tp("text=", "LBL_DEST"), tp("text=", "LBL_VESK"),
            tp("text=", "LBL_START"), tp("text=", "LBL_END"), tp("text=", "LBL_END2"), "CE '1' 'CONSOLE_WATCH3'",
            "RR 20 9 9",
            "RP 20 9 9", "CE '1' 'SAVE_ONLY'"};
}

// The VESK directory, the page's own read of the package slot, and the device panel.
std::vector<std::string> loadEnd(int packageDevice, int slot) {
    // A single slot is written as a range from itself to itself, so slot 3 gives the device number
    // followed by "3 3". The same text serves the registration and the poll, which must name the
    // same slot for the answer to reach the page.
    const std::string range = std::to_string(packageDevice) + " " + std::to_string(slot) + " " + std::to_string(slot);
    return {"IR 186 1 1", "IP 186 1 1", "IR " + range, "IP " + range,
            tp("instance=Q7_Rtr_Combiner", "Device_Groups", "4"), tp("instance=Q7_Rtr_Combiner", "Dest_Grid", "4")};
}

// Lets the golden tests chain their parts from left to right in sending order. The left list is
// taken by value because it is extended and returned, while the right one is only read.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pins the complete load of source package 3 and then what the answers leave on the page. The
// expected list is the common start, the look of a source package, the row parameters and the
// common end; moving a command in the page means moving it in one of these parts.
TEST(PackageEditorLoad, SourcePackageGoldenSequence) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    const std::vector<std::string> look = {
        "IR 30 3 3", "IP 30 3 3", tp("colour.background=green", "Lbl_PackageNum"),
        tp("colour.background=green", "Lbl_PackageName"), tp("text=Source Package 3", "Lbl_PackageNum"),
        "CS '1' 'SMR'", "CS '1' 'LBL_FREEMAB'", "CS '1' 'LBL_FREEMAB2'", "CS '1' 'LBL_MABSTATUS'", "CS '1' 'TCF_PARK'",
        "CE '1' 'CONSOLE_WATCH3'", "CS '1' 'SOURCE_FORMAT'", "CS '1' 'SAVE_ASSERT'", "CS '1' 'SCE_PTI'",
        "CS '1' 'ADDTO_Q'", "CS '1' 'Lbl_ScePTI'", "SD 'Q7_Rtr_SceFormatID'", "IR 28 3 3", "IP 28 3 3", "IR 27 3 3",
        "IP 27 3 3", "IR 26 1 4004", "IP 26 4004 4004", "IR 32 203 203", "IP 32 203 203", "CS '1' 'AUTONP_ON'",
        "CS '1' 'AUTONP_OFF'", "CS '1' 'DEVICE1'", "CS '1' 'DEVICE2'", "RN 20 0 3", tp("text=PKG S3", "Lbl_PackageName")};
    const auto sent = page.sent();
    // The combiner lookup is the first command of a load and the constructor does not send it, so
    // searching for it skips everything sent while the page was set up.
    const auto load = std::find(sent.begin(), sent.end(), "SD 'Q7_Rtr_Combiner'");
    ASSERT_NE(load, sent.end());
    const auto expected = loadStart() + look + rowParameters("scepkgs", 3, 0) + loadEnd(sourcePackages, 3);
    // Commands caused by the answers may follow the load, so only the first expected.size()
    // commands are compared. This check has to come before the copy below, which would otherwise
    // run past the end of a short record.
    ASSERT_GE(static_cast<size_t>(sent.end() - load), expected.size());
    EXPECT_THAT(std::vector<std::string>(load, load + static_cast<long>(expected.size())), ElementsAreArray(expected));

    EXPECT_EQ(page.property("1", "Lbl_PackageName", "text"), "PKG S3");
    EXPECT_EQ(page.property("1", "LBL_FREEMAB", "text"), "3") << "40 - 37 MABs in use";
    EXPECT_EQ(page.property("1", "LBL_CONSOLE_WATCH3", "text"), "PKG S4") << "what desk monitor 9 receives";
    EXPECT_TRUE(page.visible("1", "DEVICE1"));
}

// The counterpart for a destination package. Controls that belong to source packages are hidden,
// and "IU 27" stands where a source load registers a slot on device 27. The list of hidden
// controls includes SAVE_ASSERT, which leaves SAVE_ONLY as the way to save.
TEST(PackageEditorLoad, DestinationPackageGoldenSequence) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 1, 4);
    const std::vector<std::string> look = {
        "IR 31 4 4", "IP 31 4 4", tp("colour.background=yellow", "Lbl_PackageNum"),
        tp("colour.background=yellow", "Lbl_PackageName"), "CH '1' 'SMR'", "CH '1' 'LBL_MABSTATUS'",
        "CH '1' 'LBL_FREEMAB'", "CH '1' 'LBL_FREEMAB2'", "CH '1' 'DEVICE1'", "CH '1' 'DEVICE2'", "CH '1' 'TCF_PARK'",
        "CH '1' 'V1_TRACE'", "CD '1' 'CONSOLE_WATCH3'", "CH '1' 'SAVE_ASSERT'", "CH '1' 'SCE_PTI'", "CH '1' 'ADDTO_Q'",
        "CH '1' 'Lbl_ScePTI'", "CH '1' 'SOURCE_FORMAT'", "CH '1' 'AUTONP_ON'", "CH '1' 'AUTONP_OFF'",
        tp("text=Dest Package 4", "Lbl_PackageNum"), "IU 27", "RN 20 1 4", tp("text=PKG D4", "Lbl_PackageName")};
    const auto sent = page.sent();
    const auto load = std::find(sent.begin(), sent.end(), "SD 'Q7_Rtr_Combiner'");
    ASSERT_NE(load, sent.end());
    const auto expected = loadStart() + look + rowParameters("dstpkgs", 4, 1) + loadEnd(destPackages, 4);
    ASSERT_GE(static_cast<size_t>(sent.end() - load), expected.size());
    EXPECT_THAT(std::vector<std::string>(load, load + static_cast<long>(expected.size())), ElementsAreArray(expected));
    EXPECT_FALSE(page.visible("1", "AUTONP_ON")) << "automatic naming is a source package's";
    EXPECT_FALSE(page.visible("1", "V1_TRACE"));
}

// The cases sit on both sides of two limits: 60 still has automatic naming and 61 has not, 80
// still shows the device rows and 81 does not. Package 5 is within both limits but gets no
// AutoTitle, which shows that naming needs the parameter as well as the number.
TEST(PackageEditorLoad, AutoNamingAndDeviceRowsFollowThePackageNumber) {
    const struct {
        int slot;
        bool autoTitle;
        bool naming;
        bool devices;
    } cases[] = {{60, true, true, true}, {61, true, false, true}, {80, true, false, true},
                 {81, true, false, false}, {5, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        TestHost host(packageSite().build());
        Component& page = openPage(host, 0, c.slot, c.autoTitle);
        EXPECT_EQ(page.visible("1", "AUTONP_ON"), c.naming);
        EXPECT_EQ(page.visible("1", "AUTONP_OFF"), c.naming);
        // The naming slot may be registered only when its keys are shown, so the presence of the
        // registration has to agree with their visibility.
        EXPECT_EQ(!WithPrefix(page.sent(), "IR 32 ").empty(), c.naming);
        EXPECT_EQ(page.visible("1", "DEVICE1"), c.devices);
        // Hidden or not, the device rows get their package.
        EXPECT_THAT(page.sent(), Contains(tp("slot=" + std::to_string(c.slot), "DEVICE2")));
    }
}

// Only "1" means that automatic naming is on; "0", an empty slot and an unexpected "2" all light
// the off key. Package 3 has its naming slot at 203, that is 200 plus the package number.
TEST(PackageEditorRevertives, AutoNamingVeskDirectoryAndDeskMonitor) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    const struct {
        const char* text;
        const char* on;
        const char* off;
    } naming[] = {{"1", "mcrMenubutton_selected", "mcrMenubutton_deselected"},
                  {"0", "mcrMenubutton_deselected", "mcrMenubutton_selected"},
                  {"", "mcrMenubutton_deselected", "mcrMenubutton_selected"},
                  {"2", "mcrMenubutton_deselected", "mcrMenubutton_selected"}};
    for (const auto& n : naming) {
        host.setSlot(autoTitle, 203, n.text);
        EXPECT_EQ(page.property("1", "AUTONP_ON", "statesheet"), n.on) << n.text;
        EXPECT_EQ(page.property("1", "AUTONP_OFF", "statesheet"), n.off) << n.text;
    }
    // Another package's naming slot is not this page's.
    host.setSlot(autoTitle, 204, "1");
    // The last value given for package 3 left the on key deselected, so a wrongly accepted "1"
    // from slot 204 would be seen here.
    EXPECT_EQ(page.property("1", "AUTONP_ON", "statesheet"), "mcrMenubutton_deselected");

    host.setCrosspoint(combiner, deskPackage, 7);
    EXPECT_EQ(page.property("1", "LBL_CONSOLE_WATCH3", "text"), "PKG S7");
    host.setCrosspoint(combiner, deskPackage + 1, 8);
    // The neighbouring desk now receives package 8; the label must stay on 7 because the page
    // follows one desk output.
    EXPECT_EQ(page.property("1", "LBL_CONSOLE_WATCH3", "text"), "PKG S7");
}

// Slot 4004 holds the number in use and the label shows 40 minus that number. With 45 in use it
// shows -5: the result is not held at zero. The rest follows package 3 through its own slot, 3003,
// to the MAB named there and on to that MAB's status slot.
TEST(PackageEditorRevertives, MabFreeCountStatusAndPackageMab) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    host.setSlot(highway2, 4004, "45");
    EXPECT_EQ(page.property("1", "LBL_FREEMAB", "text"), "-5");

    // The package's own MAB slot names MAB 12, whose source is 5 on SDHD1.
    host.setSlot(highway2, 3003, "12");
    Component& trace = page.child("V1_TRACE");
    EXPECT_TRUE(page.visible("1", "V1_TRACE"));
    EXPECT_THAT(trace.received(), ::testing::IsSupersetOf({"rtr_instance=Q7_Rtr_SDHD1", "rtr_source=5"}));
    const struct {
        const char* status;
        const char* text;
        const char* background;
        const char* foreground;
    } looks[] = {{"0", "CAM 5 FREE", "green", "black"},
                 {"1", "CAM 5 IN USE & AUTO", "red", "white"},
                 {"2", "CAM 5 IN MANUAL", "black", "white"},
                 {"3", "CAM 5 OUT OF SERVICE", "yellow", "black"},
                 {"7", "CAM 5 OUT OF SERVICE", "yellow", "black"}};
    // Status 7 has no look of its own and falls to the same text and colours as 3. The loop ends
    // on it, which leaves the label at OUT OF SERVICE for the check on slot 13 that follows.
    for (const auto& l : looks) {
        host.setSlot(highway2, 12, l.status);
        EXPECT_EQ(page.property("1", "LBL_MABSTATUS", "text"), l.text) << l.status;
        EXPECT_EQ(page.property("1", "LBL_MABSTATUS", "colour.background"), l.background) << l.status;
        EXPECT_EQ(page.property("1", "LBL_MABSTATUS", "colour.text"), l.foreground) << l.status;
    }
    // Another status slot is not this MAB's.
    host.setSlot(highway2, 13, "0");
    EXPECT_EQ(page.property("1", "LBL_MABSTATUS", "text"), "CAM 5 OUT OF SERVICE");

    // Zero means that the package has no MAB: the status text goes and the trace is hidden again.
    host.setSlot(highway2, 3003, "0");
    EXPECT_EQ(page.property("1", "LBL_MABSTATUS", "text"), "");
    EXPECT_FALSE(page.visible("1", "V1_TRACE"));
}

// A MAB beyond the status slots the load registered is polled all the same; the host answers
// nothing there, so the status label keeps what it shows.
TEST(PackageEditorRevertives, AMabBeyondTheRegisteredStatusSlotsIsPolledToo) {
    // The load registers slots 1 to 4004 on device 26, so 4500 lies outside that range. The two
    // added names give the MAB its name and, through "9,0", the source 9 that the trace receives.
    // The label stays empty because the load cleared it and no status arrives.
    TestHost host(packageSite().name(highway1, 6, 4500, "CAM 9").name(highway1, 6, 10000, "9,0").build());
    Component& page = openPage(host, 0, 3);
    page.takeSent();
    host.setSlot(highway2, 3003, "4500");
    EXPECT_THAT(WithPrefix(page.takeSent(), "IP "), ElementsAre("IP 26 4500 4500"));
    EXPECT_THAT(host.unansweredPolls(), ElementsAre(page.path() + ": IP 26 4500 4500"));
    EXPECT_THAT(page.child("V1_TRACE").received(), Contains("rtr_source=9"));
    EXPECT_EQ(page.property("1", "LBL_MABSTATUS", "text"), "");
}

// Package A (source 3) carries a MAB, a selected level with a picked port and a selected row;
// package B (destination 4) must show none of it.
TEST(PackageEditorLoad, NothingOfOnePackageReachesTheNext) {
    // Item 14 is the SDHD1 level, so the value 5 there leads to MAB 12. The checks before the
    // change make sure that package A really has something to leave behind; without them the later
    // checks could pass on a page that never showed it.
    TestHost host(packageSite().info(sourcePackages, 3, packageText({{14, 5}, {0, 2}})).build());
    Component& page = openPage(host, 0, 3);
    ASSERT_TRUE(page.visible("1", "V1_TRACE")) << "SDHD1 source 5 is MAB 12";
    page.child("SDHD1").click("1", "Edit");
    host.runUntilIdle();
    page.select("1", "RTR_LIST", "CAM 2");
    ASSERT_EQ(page.property("1", "Lbl_Index", "text"), "2");
    ASSERT_EQ(page.child("SDHD1").property("1", "Edit", "colour.background"), "#0000cc");

    // All three parameters are sent within one 300 ms wait, so the page goes from the source
    // package to the destination package in one load and never loads a mixture of the two.
    page.parent("Pac=1");
    page.parent("instance=dstpkgs");
    page.parent("slot=4");
    host.advance(300);
    EXPECT_FALSE(page.visible("1", "V1_TRACE"));
    EXPECT_EQ(page.property("1", "LBL_MABSTATUS", "text"), "");
    EXPECT_NE(page.child("SDHD1").property("1", "Edit", "colour.background"), "#0000cc") << "highlight of A";
    // With no level selected the arrows step packages again instead of moving A's list.
    page.takeSent();
    page.click("1", "RTR_LIST_DOWN");
    // "ET 1 300" starts the delay that precedes a load, which shows that the arrow took the
    // package-stepping path.
    EXPECT_THAT(page.takeSent(), Contains("ET 1 300"));
    // SELECT has no level to act on.
    page.click("1", "SELECT");
    EXPECT_THAT(WithPrefix(page.takeSent(), "TP 'newport="), IsEmpty());
}

}  // namespace
