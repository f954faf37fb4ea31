// The package level row, driven as the package editor page drives it: the layout's fixed
// parameters, then the package's instance, slot, direction and caption, then package and lock
// revertives and the operator's presses.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/mcrPackage/BundleTier";
const int packages = 60;
const int router = 5;
const int lock1 = 70;
const int lock2 = 71;
const int slot = 4;

// The letters in the names tell which router database was read: 0 and 1 give the short source and
// destination names (S12, D12), 2 and 3 the long ones. The package is a comma list with one router
// index for each level.
SiteBuilder packageSite(const std::string& package) {
    SiteBuilder site;
    site.instance("pkgs", packages).instance("rtr", router).instance("lock1", lock1).instance("lock2", lock2);
    // 4096 and 4097 lie on either side of the change from the first lock device to the second. 0
    // has names too, so a row that reads level 0 as an index finds something to show.
    for (int index : {0, 12, 13, 4096, 4097}) {
        const std::string n = std::to_string(index);
        site.name(router, 0, index, "S" + n).name(router, 1, index, "D" + n);
        site.name(router, 2, index, "Source " + n).name(router, 3, index, "Destination " + n);
    }
    site.info(packages, slot, package);
    return site;
}

// The parameters the editor's layout and the editor give a row on level 3.
void configure(Component& row, int direction) {
    // Nothing here advances the host's clock, so the row has not yet registered its package slot
    // when this returns. A test that needs the package's data calls host.advance(300) afterwards.
    row.parent("level=3");
    row.parent("deviceinstance=rtr");
    row.parent("lockinstance1=lock1");
    row.parent("lockinstance2=lock2");
    row.parent("instance=pkgs");
    row.parent("slot=" + std::to_string(slot));
    row.parent("direction=" + std::to_string(direction));
    row.parent("leveltext=Cue");
}

std::string text(const Component& row, const char* control) { return row.property("1", control, "text"); }

TEST(BundleTierRow, ShowsAndReportsTheLevelsIndexWithTheNamesOfItsSide) {
    const struct {
        int direction;
        const char* shortName;
        const char* longName;
        const char* image;
    } cases[] = {
        {0, "S12", "Source 12", "/images/PKgLevel_FWD.png"},
        {1, "D12", "Destination 12", "/images/PKgLevel_REV.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // Levels count from 1: level 3 of 10,11,12,13 is the third item, 12. The neighbours differ
        // from it, so a row that is off by one shows 11 or 13.
        TestHost host(packageSite("10,11,12,13").build());
        Component& row = host.create(KELM_PLUGIN_PATH, folder);
        EXPECT_EQ(row.panelFile("1"), "components/mcrPackage/BundleTier/layouts/BundleTier.kelm_ui");
        configure(row, c.direction);
        // The registration waits for the delay, so the burst of parameters from configure() has
        // sent none yet. Registering at once could use a slot or an instance that a later
        // parameter replaces.
        EXPECT_THAT(WithPrefix(row.sent(), "IR "), IsEmpty());
        host.advance(300);

        EXPECT_TRUE(InOrder(row.sent(), {"IR 60 4 4", "IP 60 4 4"}));
        EXPECT_EQ(text(row, "Lbl_Index"), "12");
        EXPECT_EQ(text(row, "Lbl_ShortName"), c.shortName);
        EXPECT_EQ(text(row, "Lbl_LongName"), c.longName);
        EXPECT_EQ(text(row, "Edit"), "Cue");
        EXPECT_EQ(row.property("1", "Lbl_Direction", "pixmap"), c.image);
        // The report carries the level and then the index, so the page can tell which of its rows
        // changed.
        EXPECT_THAT(row.notifications(), ElementsAre("index=3,12"));
    }
}

TEST(BundleTierRow, ReportsOnlyChangedIndexesUntilTheSlotIsGivenAgain) {
    TestHost host(packageSite("10,11,12").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 0);
    row.parent("instance=pkgs");  // unchanged: no second registration
    host.advance(300);
    EXPECT_EQ(WithPrefix(row.sent(), "IR ").size(), 1u);
    ASSERT_THAT(row.notifications(), ElementsAre("index=3,12"));

    // Another level changes: this row's index does not, so it neither renames nor reports.
    row.takeSent();
    host.setSlot(packages, slot, "99,11,12");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(row.takeSent(), "RN "), IsEmpty());
    EXPECT_EQ(row.notifications().size(), 1u);

    // Now the third item itself goes from 12 to 13, which must fetch the names again and send a
    // second report.
    host.setSlot(packages, slot, "99,11,13");
    host.runUntilIdle();
    EXPECT_EQ(text(row, "Lbl_ShortName"), "S13");

    // The same package loaded again is shown and reported again, index unchanged or not.
    row.parent("slot=4");
    host.advance(300);
    EXPECT_THAT(row.takeSent(), Contains("IR 60 4 4"));
    // takeSent() empties the list of sent commands, but the notifications pile up over the whole
    // test: 12 from the first reading, 13 from the change, and 13 again because the slot was given
    // again.
    EXPECT_THAT(row.notifications(), ElementsAre("index=3,12", "index=3,13", "index=3,13"));

    // A short list reads the missing level as 0, which is shown like any index.
    host.setSlot(packages, slot, "1,2");
    host.runUntilIdle();
    EXPECT_EQ(text(row, "Lbl_Index"), "0");
    EXPECT_EQ(row.notifications().back(), "index=3,0");
}

TEST(BundleTierRow, WatchesTheLockOfItsDestinationOnTheRightLockDevice) {
    // On the first lock device the slot equals the destination, up to 4096. The second device
    // starts again at slot 1, so destination 4097 is watched at 4097 - 4096 = 1.
    const struct {
        const char* package;
        const char* registration;
        int device;
        int lockSlot;
    } cases[] = {
        {"0,0,12", "IR 70 12 12", lock1, 12},
        {"0,0,4096", "IR 70 4096 4096", lock1, 4096},
        {"0,0,4097", "IR 71 1 1", lock2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        TestHost host(packageSite(c.package).info(c.device, c.lockSlot, "2").build());
        Component& row = host.create(KELM_PLUGIN_PATH, folder);
        configure(row, 1);
        host.advance(300);
        // The package slot has to come first, since the lock slot is worked out from the index
        // that its revertive brings. The label is shown before the lock slot is registered.
        EXPECT_TRUE(InOrder(row.sent(), {"IR 60 4 4", "IP 60 4 4", "CS '1' 'Lbl_Lock'", c.registration}));
        EXPECT_TRUE(row.visible("1", "Lbl_Lock"));
        EXPECT_EQ(text(row, "Lbl_Lock"), "C");
        EXPECT_EQ(row.property("1", "Lbl_Lock", "colour.background"), "red");
    }
}

TEST(BundleTierRow, ShowsTheLockLetterAndKeepsItForUnknownValues) {
    TestHost host(packageSite("0,0,12").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 1);
    host.advance(300);
    // One row goes through all the steps, so each value meets what the one before left: 0 has to
    // clear the F set by 4, and 2 has to bring red back from grey. The C left at the end is what
    // the checks below start from.
    const struct {
        const char* value;
        const char* colour;
        const char* letter;
    } steps[] = {
        {"1", "red", "M"}, {"3", "red", "F"}, {"4", "red", "F"}, {"0", "grey", ""}, {"2", "red", "C"},
    };
    for (const auto& s : steps) {
        host.setSlot(lock1, 12, s.value);
        host.runUntilIdle();
        EXPECT_EQ(row.property("1", "Lbl_Lock", "colour.background"), s.colour) << s.value;
        EXPECT_EQ(text(row, "Lbl_Lock"), s.letter) << s.value;
    }
    // Another destination's lock slot on the same device says nothing about this one.
    host.injectRevertive(DeviceKind::Info, lock1, 13, 1, "1");
    host.runUntilIdle();
    EXPECT_EQ(text(row, "Lbl_Lock"), "C");

    // Every package revertive follows the lock again, also with an unchanged index.
    row.takeSent();
    host.setSlot(packages, slot, "5,0,12");
    host.runUntilIdle();
    EXPECT_TRUE(InOrder(row.takeSent(), {"CS '1' 'Lbl_Lock'", "IR 70 12 12", "IP 70 12 12"}));
    // Following the lock again is no change of index: the first item went from 0 to 5, but level 3
    // still holds 12, so the single report from the start remains the only one.
    EXPECT_EQ(row.notifications().size(), 1u);
}

TEST(BundleTierRow, HidesTheLockForAParkedLevelAndTheSourceSide) {
    TestHost host(packageSite("0,0,12").info(lock1, 12, "1").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 1);
    host.advance(300);
    ASSERT_EQ(text(row, "Lbl_Lock"), "M");

    row.takeSent();
    host.setSlot(packages, slot, "0,0,0");
    host.runUntilIdle();
    // The slot is released first, so the old destination can no longer move the lamp. Colour and
    // text are reset as well as hidden, or the M would still be on the label when a later
    // destination shows it again.
    EXPECT_TRUE(InOrder(row.takeSent(), {"IU 70", "CH '1' 'Lbl_Lock'", "TP 'colour.background=grey' '1' 'Lbl_Lock'",
                                         "TP 'text=' '1' 'Lbl_Lock'"}));
    EXPECT_FALSE(row.visible("1", "Lbl_Lock"));
    EXPECT_FALSE(host.registered(row, DeviceKind::Info, lock1, 12));

    // A source row never shows a lock.
    TestHost sourceHost(packageSite("0,0,12").info(lock1, 12, "1").build());
    // This host has the same package and the same locked destination, so direction 0 is the only
    // thing that can keep the lamp away.
    Component& source = sourceHost.create(KELM_PLUGIN_PATH, folder);
    configure(source, 0);
    sourceHost.advance(300);
    EXPECT_THAT(WithPrefix(source.sent(), "IR 70"), IsEmpty());
    EXPECT_THAT(source.sent(), Not(Contains("CS '1' 'Lbl_Lock'")));
}

TEST(BundleTierRow, RegistersNoLockSlotOnAMissingSecondLockDevice) {
    TestHost host(packageSite("0,0,12").info(lock1, 12, "1").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    // configure() is not used because it would give both lock instances. With lockinstance2 left
    // out, destination 4097 belongs to a device that the row does not have.
    row.parent("level=3");
    row.parent("deviceinstance=rtr");
    row.parent("lockinstance1=lock1");
    row.parent("instance=pkgs");
    row.parent("slot=4");
    row.parent("direction=1");
    host.advance(300);
    ASSERT_EQ(text(row, "Lbl_Lock"), "M");

    host.setSlot(packages, slot, "0,0,4097");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(row.sent(), "IR -1"), IsEmpty());
    // The M of destination 12 has to go although no reading replaces it; left standing, it would
    // pass for the lock of destination 4097.
    EXPECT_EQ(text(row, "Lbl_Lock"), "");
    // The first device's old slot is no longer this row's lock.
    host.setSlot(lock1, 12, "3");
    host.runUntilIdle();
    EXPECT_EQ(text(row, "Lbl_Lock"), "");
}

TEST(BundleTierRow, NewPortIsShownAtOnceButThePressReportsTheSavedIndex) {
    TestHost host(packageSite("0,0,12").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 1);
    host.advance(300);

    // The new port is given to the row alone: the package slot on the infodriver still holds
    // 0,0,12, which is what the press below relies on.
    EXPECT_EQ(row.parent("newport=13"), "");
    EXPECT_EQ(text(row, "Lbl_Index"), "13");
    EXPECT_EQ(text(row, "Lbl_ShortName"), "D13");
    EXPECT_EQ(text(row, "Lbl_LongName"), "Destination 13");
    EXPECT_EQ(row.notifications().back(), "index=3,13");

    ASSERT_TRUE(row.click("1", "Edit"));
    // The fields are the index, the router instance, the direction and the caption. The index is
    // 12 from the package's last revertive, not the 13 that the labels show by now.
    EXPECT_EQ(row.notifications().back(), "leveldata=12,rtr,1,Cue");
    EXPECT_EQ(row.property("1", "Edit", "colour.background"), "#0000cc");
    EXPECT_EQ(row.property("1", "Edit", "colour.text"), "#ffffff");
    // Only the release selects.
    const size_t events = row.notifications().size();
    row.press("1", "Edit");
    host.runUntilIdle();
    EXPECT_EQ(row.notifications().size(), events);
}

TEST(BundleTierRow, HighlightsOnlyTheSelectedCaption) {
    TestHost host(packageSite("0,0,12").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    configure(row, 1);
    const char* labels[] = {"Lbl_Index", "Lbl_ShortName", "Lbl_LongName"};

    row.parent("levelselected=Cue");
    EXPECT_EQ(row.property("1", "Edit", "colour.background"), "#0000cc");
    // Properties are compared as text, so the spelling counts: selecting by caption sets white,
    // while the operator's click sets #ffffff for the same colour.
    EXPECT_EQ(row.property("1", "Edit", "colour.text"), "white");
    for (const char* label : labels) {
        EXPECT_EQ(row.property("1", label, "colour.background"), "white") << label;
        EXPECT_EQ(row.property("1", label, "colour.text"), "#000044") << label;
    }
    // Cue B begins with this row's caption, so a comparison of the first letters alone would
    // wrongly keep the row highlighted. The whole caption has to match.
    for (const char* other : {"Cue B", ""}) {
        row.parent(std::string("levelselected=") + other);
        for (const char* control : {"Edit", "Lbl_Index", "Lbl_ShortName", "Lbl_LongName"}) {
            EXPECT_EQ(row.property("1", control, "colour.background"), "grey") << other << control;
            EXPECT_EQ(row.property("1", control, "colour.text"), "black") << other << control;
        }
    }
}

TEST(BundleTierRow, ReadOnlyDisablesTheCaptionForGood) {
    const struct {
        const char* value;
        bool disabled;
    } cases[] = {{"1", true}, {"true", true}, {"0", false}, {"false", false}};
    for (const auto& c : cases) {
        // Each value gets a fresh row, because a row once disabled stays so and would spoil the
        // cases that expect an enabled caption.
        TestHost host(packageSite("").build());
        Component& row = host.create(KELM_PLUGIN_PATH, folder);
        row.parent(std::string("readonly=") + c.value);
        EXPECT_EQ(row.enabled("1", "Edit"), !c.disabled) << c.value;
    }
    TestHost host(packageSite("").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    row.parent("readonly=1");
    row.parent("readonly=0");
    // The stored setting and the control part here: readonly=0 is taken over and listed by
    // return=all, but it does not enable the caption again.
    EXPECT_FALSE(row.enabled("1", "Edit"));
    EXPECT_THAT(row.parent("return=all"), HasSubstr("readonly=0"));
}

TEST(BundleTierRow, WaitsForLevelAndRouterBeforeReadingOrNaming) {
    TestHost host(packageSite("10,11,12").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    row.parent("instance=pkgs");
    row.parent("slot=4");
    host.advance(300);
    // The slot has been registered and read by now, but without a level there is no item to pick
    // from the list, so nothing is reported.
    EXPECT_THAT(row.notifications(), IsEmpty());

    // A level but no router yet: the index is shown and reported, no names are asked for.
    row.parent("level=2");
    // The same list is set again so that a package revertive arrives while the level is known.
    // Level 2 then picks the second item, 11.
    host.setSlot(packages, slot, "10,11,12");
    host.runUntilIdle();
    EXPECT_EQ(text(row, "Lbl_Index"), "11");
    EXPECT_THAT(WithPrefix(row.sent(), "RN "), IsEmpty());
    EXPECT_THAT(row.notifications(), ElementsAre("index=2,11"));
}

TEST(BundleTierRow, AnswersItsQueries) {
    TestHost host(packageSite("").build());
    Component& row = host.create(KELM_PLUGIN_PATH, folder);
    // Asked before any parameter is given, the row lists its defaults: numbers not yet set read
    // -1, readonly reads 0 and the instances are empty.
    EXPECT_EQ(row.parent("return=all"),
              "instance=\ndirection=-1\nlevel=-1\nleveltext=\nslot=-1\ndeviceinstance=\nlockinstance1=\n"
              "lockinstance2=\nreadonly=0");
    configure(row, 1);
    // A command that the row does not know is answered with an empty string and leaves the
    // settings listed below untouched.
    EXPECT_EQ(row.parent("colour=red"), "");
    // No time has passed since configure(), so the settings are listed as soon as they are given,
    // without waiting for the registration.
    EXPECT_EQ(row.parent("return=all"),
              "instance=pkgs\ndirection=1\nlevel=3\nleveltext=Cue\nslot=4\ndeviceinstance=rtr\nlockinstance1=lock1\n"
              "lockinstance2=lock2\nreadonly=0");
    EXPECT_EQ(row.parent("return=myParam"), "myParam=");
    // Asking for level by name gives nothing although it is set to 3; its value is read through
    // return=all.
    EXPECT_EQ(row.parent("return=level"), "");
    EXPECT_EQ(row.parent("_events"), "notify=*");
    EXPECT_EQ(row.parent("_commands"), "myParam=[value]");
}

}  // namespace
