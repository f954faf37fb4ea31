// Editing a package on the page with the real level rows: selecting a level and filling the port
// list, the keyboard search, the level buttons (exact commands, in both delivery modes), package
// stepping, the device panel, and the guards against events that name no level or no port.
#include "package_editor_site.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace package_editor;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Checks the full command sequence of one selection. Every row is told the selected level's name
// and decides for itself whether to highlight, which is why SDHD1 turns blue and SDHD2 does not
// although both got the same text.
TEST(PackageEditorLevels, SelectingALevelFillsThePortListAndOffersItsButtons) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    page.takeSent();
    selectRow(host, page, "SDHD1");
    const auto sent = page.takeSent();
    std::vector<std::string> expected;
    for (const char* row : {"SDHD1", "SDHD2", "SMR", "Audio_A1", "Audio_A2", "Audio_B1", "Audio_B2", "Cue_A", "Cue_B",
                            "Source_4W", "DCL", "Amber", "Buzz", "Lawo_GPI", "PAL", "DEVICE1", "DEVICE2"}) {
        expected.push_back(tp("levelselected=SD/HD 1", row));
    }
    // The labels, the list and the keyboard are emptied before the first port is added, so ports
    // of the level selected before cannot remain among the new ones. The device panel is removed
    // at the same point.
    expected.insert(expected.end(), {"SD 'Q7_Rtr_SDHD1'", tp("text=", "Lbl_Index"), tp("text=", "Lbl_Port"),
                                     tp("text=", "Lbl_Portlong"), "PR '4'", "CS '1' 'PAC_Keyboard'",
                                     tp("clear", "RTR_LIST"), tp("text=", "PAC_Keyboard")});
    // The list is filled by reading one name and adding it before the next is read, so the two
    // commands alternate for each of the nine sources.
    for (int i = 1; i <= 9; ++i) {
        expected.push_back("RN 21 0 " + std::to_string(i));
        expected.push_back(tp("add=CAM " + std::to_string(i), "RTR_LIST"));
    }
    expected.insert(expected.end(), {tp("text=Q7_Rtr_SDHD1|Sources", "Lbl_RtrDetail"), "CE '1' 'DUAL'",
                                     "CE '1' 'PARK_BOTH'", "CD '1' 'STEREO'", tp("setFocus", "PAC_Keyboard")});
    EXPECT_THAT(sent, ElementsAreArray(expected));
    EXPECT_EQ(page.child("SDHD1").property("1", "Edit", "colour.background"), "#0000cc");
    EXPECT_NE(page.child("SDHD2").property("1", "Edit", "colour.background"), "#0000cc");

    // Audio_B2 pre-selects the name of the Audio_B1 item's port.
    host.setSlot(sourcePackages, 3, packageText({{3, 4}}));
    selectRow(host, page, "Audio_B2");
    EXPECT_THAT(page.sent(), Contains(tp("selected.text.begins=MIC 4", "RTR_LIST")));
    EXPECT_EQ(page.property("1", "Lbl_Port", "text"), "MIC 4");
    EXPECT_FALSE(page.enabled("1", "DUAL"));
    EXPECT_FALSE(page.enabled("1", "STEREO"));
}

// Follows a typed name to a port. The index label is set to "0" before the search and replaced
// only when a port is found, so a failed search cannot leave the previous port in place for the
// buttons to use.
TEST(PackageEditorLevels, KeyboardSearchPicksThePortAndDualFollowsTheSdhd2Router) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    selectRow(host, page, "SDHD1");
    page.takeSent();
    ASSERT_TRUE(page.type("1", "PAC_Keyboard", "CAM 2"));
    // The search text first selects the list entry; its name then gives index 2 on SDHD1, and that
    // index gives the long name. The last lookup asks for the same name on SDHD2, and DUAL is
    // enabled because that router has it too.
    EXPECT_TRUE(InOrder(page.takeSent(),
                        {"TG '1' 'PAC_Keyboard' 'text'", tp("text=0", "Lbl_Index"), tp("text=", "Lbl_Port"),
                         tp("text=", "Lbl_Portlong"), tp("selected=none", "RTR_LIST"),
                         tp("selected.text.begins=CAM 2", "RTR_LIST"), "RI 21 0 'CAM 2'", tp("text=2", "Lbl_Index"),
                         tp("text=CAM 2", "Lbl_Port"), "RN 21 2 2", tp("text=Camera 2", "Lbl_Portlong"),
                         "RI 22 0 'CAM 2'", "CE '1' 'DUAL'"}));

    // "CAM 3" is "CAM 3B" on SDHD2: no dual.
    page.select("1", "RTR_LIST", "CAM 3");
    EXPECT_FALSE(page.enabled("1", "DUAL"));

    // A search that finds nothing leaves "0": SELECT, DUAL and STEREO refuse, they never park.
    page.type("1", "PAC_Keyboard", "XYZ");
    EXPECT_EQ(page.property("1", "Lbl_Index", "text"), "0");
    page.takeSent();
    // The index label reads "0" here, the same number that parks a level, so SELECT must refuse it
    // instead of passing it on to the row.
    page.click("1", "SELECT");
    EXPECT_THAT(WithPrefix(page.takeSent(), "TP 'newport="), IsEmpty());
    EXPECT_TRUE(anyDebugHas(page, "SELECT ignored: no port picked"));
}

// Command arguments stand between apostrophes, so one inside a name would end its argument early.
// The page puts a backtick in its place: "CAM O'8" is shown as "CAM O`8", and typing the name with
// a real apostrophe still finds it.
TEST(PackageEditorLevels, NoApostropheReachesAQuotedArgument) {
    TestHost host(packageSite().name(sdhd1, 0, 8, "CAM O'8").build());
    Component& page = openPage(host, 0, 3);
    selectRow(host, page, "SDHD1");
    page.type("1", "PAC_Keyboard", "CAM O'");
    EXPECT_EQ(page.property("1", "Lbl_Port", "text"), "CAM O`8");
    // Looks through everything sent since the page was created, which covers filling the list as
    // well as the search.
    for (const auto& command : page.sent()) {
        EXPECT_EQ(command.find("CAM O'"), std::string::npos) << command;
    }
}

struct ButtonCase {
    const char* name;
    // An empty string leaves no level selected, as for TCF_PARK, which works without one.
    const char* level;     // row selected first
    const char* port;      // entry picked in the list ("" for none)
    const char* button;
    // The order counts, and the newport commands in this list must be the complete set that the
    // button sends.
    std::vector<std::string> sent;  // the page's commands for the button
    std::vector<std::pair<const char*, const char*>> rows;  // row, index shown afterwards
    bool marks;  // SAVE_ONLY disabled for an auto-highway booking
};

// Runs one table of buttons under both ways of delivering answers. Each case opens a fresh
// package, selects a level and a port where the button needs them, clicks, and then checks the
// commands, the rows and SAVE_ONLY.
TEST(PackageEditorLevels, LevelButtonsPutPortsOnRowsInBothDeliveryModes) {
    // Buttons that put a picked port read this label first; the park cases do not have it because
    // they send fixed values.
    const std::string label = "TG '1' 'Lbl_Index' 'text'";
    // For SD/HD, DUAL goes through the name: source 2 is read as CAM 2 and looked up on the second
    // router, since the number there may differ. For audio it repeats the index. STEREO puts MIC 5
    // on both A rows and the next port, 6, on both B rows; for a cue the partner of port 2 is read
    // from the router and comes back as 3. TCF_PARK changes SD/HD levels yet leaves SAVE_ONLY
    // enabled.
    const ButtonCase cases[] = {
        {"select video", "SMR", "CAM 7", "SELECT", {label, tp("newport=7", "SMR"), "CD '1' 'SAVE_ONLY'"},
         {{"SMR", "7"}}, true},
        {"select audio", "Audio_A1", "MIC 2", "SELECT", {label, tp("newport=2", "Audio_A1")}, {{"Audio_A1", "2"}}, false},
        {"dual sdhd",
         "SDHD1",
         "CAM 2",
         "DUAL",
         {label, tp("newport=2", "SDHD1"), "RN 21 0 2", "RI 22 0 'CAM 2'", tp("newport=2", "SDHD2"),
          "CD '1' 'SAVE_ONLY'"},
         {{"SDHD1", "2"}, {"SDHD2", "2"}},
         true},
        {"dual audio", "Audio_B1", "MIC 3", "DUAL", {label, tp("newport=3", "Audio_B1"), tp("newport=3", "Audio_B2")},
         {{"Audio_B1", "3"}, {"Audio_B2", "3"}}, false},
        {"stereo",
         "Audio_A1",
         "MIC 5",
         "STEREO",
         {label, tp("newport=5", "Audio_A1"), tp("newport=5", "Audio_A2"), tp("newport=6", "Audio_B1"),
          tp("newport=6", "Audio_B2")},
         {{"Audio_A2", "5"}, {"Audio_B2", "6"}},
         false},
        {"stereo cue", "Cue_A", "SPK 2", "STEREO", {label, tp("newport=2", "Cue_A"), "RN 23 7 2", tp("newport=3", "Cue_B")},
         {{"Cue_A", "2"}, {"Cue_B", "3"}}, false},
        {"park level", "Audio_A2", "", "PARK_LEVEL", {tp("newport=0", "Audio_A2")}, {{"Audio_A2", "0"}}, false},
        {"park both", "Audio_A1", "", "PARK_BOTH", {tp("newport=0", "Audio_A1"), tp("newport=0", "Audio_A2")},
         {{"Audio_A1", "0"}, {"Audio_A2", "0"}}, false},
        {"tcf park",
         "",
         "",
         "TCF_PARK",
         {tp("newport=214", "SDHD1"), tp("newport=214", "SDHD2"), tp("newport=0", "DEVICE1"), tp("newport=0", "DEVICE2"),
          tp("newport=0", "SMR")},
         {{"SDHD1", "214"}, {"SDHD2", "214"}, {"SMR", "0"}},
         false},
    };
    // With nested delivery a row can answer while the button's handler is still sending, so a
    // handler that relied on state changed by such an answer would fail in one mode and pass in
    // the other.
    for (Delivery mode : {Delivery::Queued, Delivery::Nested}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == Delivery::Nested ? " nested" : " queued"));
            // The listed items start at 1, a value that no case expects afterwards. A row that the
            // button failed to reach therefore shows up, also in the park cases, where a start at
            // 0 would look like success.
            TestHost host(packageSite().info(sourcePackages, 3, packageText({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1},
                                                                              {5, 1}, {6, 1}, {14, 1}, {15, 1}}))
                              .build(),
                          delivery(mode));
            Component& page = openPage(host, 0, 3);
            if (*c.level) {
                selectRow(host, page, c.level);
            }
            if (*c.port) {
                ASSERT_TRUE(page.select("1", "RTR_LIST", c.port));
            }
            page.takeSent();
            ASSERT_TRUE(page.click("1", c.button));
            // The rows' answers may run the MAB lookup in between (nested delivery): the button's
            // own commands keep their order, and no other port goes out.
            const auto sent = page.takeSent();
            EXPECT_TRUE(InOrder(sent, c.sent));
            // InOrder accepts other commands in between, so an extra port would slip past it. The
            // newport commands are picked out of the expected list and compared exactly: for
            // "stereo" that keeps four of the five entries, the label read being left out.
            std::vector<std::string> ports;
            for (const auto& command : c.sent) {
                if (command.rfind("TP 'newport=", 0) == 0) ports.push_back(command);
            }
            EXPECT_THAT(WithPrefix(sent, "TP 'newport="), ElementsAreArray(ports));
            for (const auto& [row, index] : c.rows) {
                EXPECT_EQ(page.child(row).property("1", "Lbl_Index", "text"), index) << row;
            }
            EXPECT_EQ(page.enabled("1", "SAVE_ONLY"), !c.marks);
        }
    }
}

// STEREO is judged again at each pick and not just when the level is selected: it goes off for SPK
// 4 and comes back for SPK 2. DUAL stays off for this cue level.
TEST(PackageEditorLevels, AMonoCuePortOffersNoStereo) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    selectRow(host, page, "Cue_A");
    EXPECT_TRUE(page.enabled("1", "STEREO"));
    page.select("1", "RTR_LIST", "SPK 4");
    EXPECT_FALSE(page.enabled("1", "STEREO"));
    EXPECT_FALSE(page.enabled("1", "DUAL"));
    page.select("1", "RTR_LIST", "SPK 2");
    EXPECT_TRUE(page.enabled("1", "STEREO"));
}

// Starts with port 3 on both SD/HD items, so the saved text shows that SELECT changed the first to
// 2 and DUAL the second. The last part checks that PARK reaches the rows of a destination package
// too.
TEST(PackageEditorLevels, ParkAllAndDestinationPackagesStaySavable) {
    TestHost host(packageSite().info(destPackages, 4, packageText({{14, 3}, {15, 3}})).build());
    Component& page = openPage(host, 1, 4);
    selectRow(host, page, "SDHD1");
    page.select("1", "RTR_LIST", "MON 2");
    page.click("1", "SELECT");
    EXPECT_TRUE(page.enabled("1", "SAVE_ONLY")) << "SELECT on a destination package books no highway";
    // Neither does DUAL: SAVE_ASSERT is hidden here, so a disabled SAVE_ONLY would leave no save.
    page.click("1", "DUAL");
    EXPECT_EQ(page.child("SDHD2").property("1", "Lbl_Index", "text"), "2");
    ASSERT_TRUE(page.enabled("1", "SAVE_ONLY"));
    page.click("1", "SAVE_ONLY");
    // Reads the slot back from the host, which proves that the level list was really written and
    // that no other item changed with it.
    EXPECT_EQ(slot(host, destPackages, 4), packageText({{14, 2}, {15, 2}}));

    page.takeSent();
    page.click("1", "PARK");
    const auto parks = WithPrefix(page.takeSent(), "TP 'newport=0'");
    // All 17 rows are parked, from the first to the last in page order, including SMR and the
    // device rows that a destination package hides.
    EXPECT_EQ(parks.size(), 17u);
    EXPECT_EQ(parks.front(), tp("newport=0", "SDHD1"));
    EXPECT_EQ(parks.back(), tp("newport=0", "DEVICE2"));
}

// An index event carries a level number and a port. The level counts from 1, so 0 and 20 fall
// outside the 19 items; "15" lacks a port and "x" is no number. None of these may touch the
// working copy.
TEST(PackageEditorLevels, IndexEventsThatNameNoLevelAreIgnored) {
    TestHost host(packageSite().build());
    Component& page = createPage(host);
    // Before any load there is no working copy to write.
    page.forceEvent("1", "SDHD1", "index=15,5");
    host.runUntilIdle();
    EXPECT_TRUE(anyDebugHas(page, "index '15,5' of SDHD1 ignored"));

    page.parent("Pac=0");
    page.parent("instance=scepkgs");
    page.parent("slot=3");
    host.advance(300);
    for (const char* bad : {"index=0,5", "index=20,5", "index=15", "index=x,5"}) {
        page.forceEvent("1", "SDHD1", bad);
        host.runUntilIdle();
        // Dropping the first six characters removes "index=", leaving the value as the debug line
        // quotes it, for example "0,5".
        EXPECT_TRUE(anyDebugHas(page, std::string(bad).substr(6) + "' of SDHD1 ignored")) << bad;
    }
    // Level 3 of the event is reported as 2 because the debug line counts from zero. The port text
    // keeps its leading zeros, since it is stored as the row sent it.
    page.forceEvent("1", "SDHD1", "index=3,0012");
    host.runUntilIdle();
    EXPECT_TRUE(anyDebugHas(page, "Pkg level changed is 2 & index is 0012"));
    EXPECT_TRUE(host.violations().empty());
}

// Level 15 is SDHD1 and its source 5 leads to MAB 12, whose status is then polled as "IP 26 12
// 12". Port 0 is a parked level and has no MAB to look up, and on a destination package the same
// port 5 starts no lookup.
TEST(PackageEditorLevels, MabLookupOnlyForSourcePackagesAndRealPorts) {
    const struct {
        int pac;
        int index;
        bool polled;
    } cases[] = {{0, 5, true}, {0, 0, false}, {1, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pac) + "/" + std::to_string(c.index));
        TestHost host(packageSite().build());
        Component& page = openPage(host, c.pac, 3);
        page.takeSent();
        page.forceEvent("1", "SDHD1", "index=15," + std::to_string(c.index));
        host.runUntilIdle();
        EXPECT_EQ(!WithPrefix(page.takeSent(), "IP 26 12 12").empty(), c.polled);
        EXPECT_EQ(page.visible("1", "V1_TRACE"), c.polled);
    }
}

// A step is held between 1 and the last package, 12 or 10. From 15, which lies beyond the sources,
// both arrows lead to 12: 14 and 16 are each brought back to the limit.
TEST(PackageEditorLevels, PackageSteppingStaysWithinThePackages) {
    // Sources: 12 packages; destinations: 10.
    const struct {
        int pac;
        int from;
        const char* button;
        int to;
    } cases[] = {{0, 1, "RTR_LIST_DOWN", 1},  {0, 5, "RTR_LIST_DOWN", 4},  {0, 12, "RTR_LIST_DOWN", 11},
                 {0, 11, "RTR_LIST_UP", 12},  {0, 12, "RTR_LIST_UP", 12},  {0, 15, "RTR_LIST_DOWN", 12},
                 {0, 15, "RTR_LIST_UP", 12},  {1, 10, "RTR_LIST_UP", 10},  {1, 10, "RTR_LIST_DOWN", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pac) + ": " + std::to_string(c.from) + " " + c.button);
        TestHost host(packageSite().build());
        Component& page = openPage(host, c.pac, c.from);
        page.takeSent();
        page.click("1", c.button);
        host.advance(300);
        EXPECT_THAT(page.parent("return=all"), HasSubstr("\nslot=" + std::to_string(c.to) + "\n"));
        // The name lookup shows that a load took place even where the number did not change, as
        // when stepping down from 1. Its database number equals pac: 0 for source names, 1 for
        // destination names.
        EXPECT_THAT(page.takeSent(), Contains("RN 20 " + std::to_string(c.pac) + " " + std::to_string(c.to)));
    }
}

// Follows a device from the panel to the row. Selecting a device level opens the panel in place of
// the keyboard, a group and a key together name the device, and SELECT then takes that device
// instead of a port from the list.
TEST(PackageEditorDevicePanel, GroupAndKeyGiveTheDeviceThatSelectPuts) {
    TestHost host(packageSite().build());
    Component& page = openPage(host, 0, 3);
    page.takeSent();
    selectRow(host, page, "DEVICE1");
    EXPECT_TRUE(InOrder(page.takeSent(), {"PS '4' 'components/mcrPackage/hubBundleMatrix/mcrBundleUnit.kelm_ui'",
                                          "CH '1' 'PAC_Keyboard'", tp("button.1=released", "Device_Groups", "4"),
                                          tp("pageindex=1", "Dest_Grid", "4"), tp("pagedevice=1", "Dest_Grid", "4"),
                                          tp("ScePkgInstance=Q7_Rtr_ScePkgID", "Dest_Grid", "4")}));
    EXPECT_TRUE(page.panelShown("4"));
    EXPECT_FALSE(page.visible("1", "PAC_Keyboard"));
    EXPECT_FALSE(page.enabled("1", "DUAL"));

    // Key value 11 stands at the third place of group 1's list: device 103.
    page.forceEvent("4", "Dest_Grid", "index=11");
    host.runUntilIdle();
    page.takeSent();
    page.click("1", "SELECT");
    // The exact list also shows that the index label is not read while a device is chosen.
    // SAVE_ONLY is disabled here too, as it is after a video level is changed on a source package.
    EXPECT_THAT(page.takeSent(), ElementsAre(tp("newport=103", "DEVICE1"), "CD '1' 'SAVE_ONLY'"));
    EXPECT_EQ(page.child("DEVICE1").property("1", "Lbl_Index", "text"), "103");

    // A new group forgets the device; SELECT then reads the index label, which names no port.
    page.forceEvent("4", "Device_Groups", "index=2");
    host.runUntilIdle();
    page.takeSent();
    page.click("1", "SELECT");
    EXPECT_THAT(WithPrefix(page.takeSent(), "TP 'newport="), IsEmpty());

    // Another level closes the device panel.
    selectRow(host, page, "SMR");
    EXPECT_FALSE(page.panelShown("4"));
}

}  // namespace
