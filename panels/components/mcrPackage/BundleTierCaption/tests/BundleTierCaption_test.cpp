// The package title tile, configured as the summary grid configures it, against a package
// router, the title, package, source-format and auto-title infodrivers and two SD/HD routers.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/mcrPackage/BundleTierCaption";
// These device numbers reappear in the expected commands: "IR 60 12 12" registers slot 12 of the
// titles, and "RN 5 0 12" asks the router for name 12 of its database 0.
const int router = 5;
const int titles = 60;
const int packages = 61;
const int formats = 62;
const int autoTitles = 63;
const int sdhd1 = 71;
const int sdhd2 = 72;

// Returns the builder, not a built site, so that a test can chain further calls before hostAt
// builds it; a later info or instance call for the same slot or name replaces the one given here.
// Title records hold the booking in field 5 and its end in fields 7 and 8, so the default record
// of slot 12 has an end but no booking. The auto-title flag of a package sits 200 slots above it:
// slot 212 belongs to package 12.
SiteBuilder tileSite() {
    SiteBuilder site;
    site.router(router, 100, 100, "PKG ", "DPKG ")
        .router(sdhd1, 10, 10, "CAM ")
        .router(sdhd2, 10, 10, "CAM ")
        .name(sdhd2, 0, 4, "VT 4")
        .instance("rtr", router)
        .instance("titles", titles)
        .instance("pkgs", packages)
        .instance("Q7_Rtr_SceFormatID", formats)
        .instance("Q7_Rtr_AutoTitleID", autoTitles)
        .instance("Q7_Rtr_SDHD1", sdhd1)
        .instance("Q7_Rtr_SDHD2", sdhd2)
        .info(titles, 12, "Morning news|CCT 12|Studio A|MCR|||10:00|15-Dec-2024")
        .info(titles, 81, "Outside feed|CCT 81")
        .info(titles, 7, "Network out|CCT 7")
        .info(formats, 12, "1|3")
        .info(formats, 81, "2|0")
        .info(packages, 12, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,0,0")
        .info(autoTitles, 212, "1");
    return site;
}

// The clock starts at a fixed local time because the booking colours depend on it. The default,
// 09:00 on 15 December 2024, is an hour before the end that the slot 12 records carry.
TestHost hostAt(SiteBuilder site, const std::string& localTime = "2024-12-15 09:00:00") {
    HostOptions options;
    options.localTimeAtStart = localTime;
    return TestHost(site.build(), options);
}

// A tile given its parameters in the order the summary grid sends them, and left to set up.
Component& tileFor(TestHost& host, int slot, int direction, const std::string& layout = "BundleTierCaption") {
    // The child components are stubbed before the tile is created; what the tile passes to them
    // can then be read back with child(...).received().
    host.useStub("pathstrip");
    host.useStub("BundleEncoderFeed");
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    tile.parent("rtrinstance=rtr");
    tile.parent("pkginstance=pkgs");
    tile.parent("titleinstance=titles");
    tile.parent("direction=" + std::to_string(direction));
    tile.parent("layout=" + layout);
    tile.parent("slot=" + std::to_string(slot));
    // Exactly the set-up delay: on return the tile has registered its slots and shows their first
    // values, but a booking check, due a second later, has not run yet.
    host.advance(200);
    return tile;
}

std::string text(const Component& tile, const char* control) { return tile.property("1", control, "text"); }
std::string background(const Component& tile, const char* control) {
    return tile.property("1", control, "colour.background");
}

// The parameters come in two groups 150 ms apart. Nothing may be registered 199 ms after the
// second group, which is already 349 ms after the first, so the delay counts from the last
// parameter and a tile is never set up from half its configuration.
TEST(BundleTierCaptionTile, SetsUpOnce200MsAfterTheLastParameter) {
    TestHost host = hostAt(tileSite());
    host.useStub("pathstrip");
    host.useStub("BundleEncoderFeed");
    Component& tile = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_THAT(tile.sent(), IsEmpty());  // passive until configured
    tile.parent("rtrinstance=rtr");
    tile.parent("pkginstance=pkgs");
    tile.parent("titleinstance=titles");
    host.advance(150);
    tile.parent("direction=0");
    tile.parent("layout=BundleTierCaption");
    tile.parent("slot=12");
    host.advance(199);
    EXPECT_THAT(WithPrefix(tile.sent(), "IR "), IsEmpty());
    host.advance(1);

    // The match is exact and ordered: one single-slot registration for each of title, format,
    // package list and auto-title flag. The last one is slot 212, from 12 + 200.
    EXPECT_THAT(WithPrefix(tile.sent(), "IR "),
                ElementsAre("IR 60 12 12", "IR 62 12 12", "IR 61 12 12", "IR 63 212 212"));
    // CF_STATUS must have its instance and slot before it is shown, so its two TP commands come
    // ahead of the CS.
    EXPECT_TRUE(InOrder(tile.sent(), {"IP 60 12 12", "RN 5 0 12", "TP 'text=PKG 12' '1' 'PKG_BTN'",
                                      "TP 'ScePkgInstance=pkgs' '1' 'CF_STATUS'", "TP 'slot=12' '1' 'CF_STATUS'",
                                      "CS '1' 'CF_STATUS'"}));
    EXPECT_THAT(tile.debug(), Contains("BundleTierCaption >>>>>> Pkg index is 12 & name is PKG 12"));

    EXPECT_TRUE(tile.enabled("1", "PKG_BTN"));
    EXPECT_EQ(text(tile, "LBL_TITLE"), "Morning news");
    EXPECT_EQ(text(tile, "LBL_CIRCUIT"), "");  // a listed source package shows no circuit
    // Text and colour both follow from the format record "1|3" of slot 12; the cases of the next
    // test show a different record and no record at all.
    EXPECT_EQ(text(tile, "LBL_STANDARD"), "16L12");
    EXPECT_EQ(background(tile, "LBL_STANDARD"), "magenta");
    EXPECT_EQ(tile.property("1", "PKG_BTN", "colour.text"), "blue");
    EXPECT_TRUE(tile.visible("1", "CF_STATUS"));
    EXPECT_THAT(tile.child("CF_STATUS").received(), ElementsAre("ScePkgInstance=pkgs", "slot=12"));
    EXPECT_FALSE(tile.visible("1", "TRACE"));  // the level list has no SD/HD sources
    // The title has no booking, so set-up itself reports the package as not past. The notification
    // carries the slot and then the flag, 1 for past.
    EXPECT_THAT(tile.notifications(), ElementsAre("bookedtime=12,0"));
}

TEST(BundleTierCaptionTile, ShowsWhatEachKindOfPackageHas) {
    struct Case {
        int slot;
        int direction;
        const char* name;
        const char* circuit;
        const char* standard;
        const char* standardColour;
        bool registersFormat;
    };
    // Both title records end after the circuit. Slot 7 is shown as a destination, so its name
    // comes from the second router name prefix and no format slot is registered, which leaves the
    // standard empty on grey. Slot 81 is a source with the format record "2|0", which gives a dash
    // on cyan.
    const Case cases[] = {
        {7, 1, "DPKG 7", "CCT 7", "", "grey", false},      // a destination package
        {81, 0, "PKG 81", "CCT 81", "-", "cyan", true},   // an unlisted source package
    };
    // Each case gets its own host, so that registrations and child parameters of one case cannot
    // satisfy or spoil the checks of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        TestHost host = hostAt(tileSite());
        Component& tile = tileFor(host, c.slot, c.direction);
        EXPECT_EQ(text(tile, "PKG_BTN"), c.name);
        EXPECT_EQ(text(tile, "LBL_CIRCUIT"), c.circuit);
        EXPECT_EQ(text(tile, "LBL_STANDARD"), c.standard);
        EXPECT_EQ(background(tile, "LBL_STANDARD"), c.standardColour);
        // Only the format registration differs between the two cases. The package list and the
        // auto-title flag are registered for neither, which is why TRACE and CF_STATUS stay hidden
        // and the button text stays black.
        EXPECT_EQ(host.registered(tile, DeviceKind::Info, formats, c.slot), c.registersFormat);
        EXPECT_FALSE(host.registered(tile, DeviceKind::Info, packages, c.slot));
        EXPECT_FALSE(host.registered(tile, DeviceKind::Info, autoTitles, c.slot + 200));
        EXPECT_FALSE(tile.visible("1", "TRACE"));
        EXPECT_FALSE(tile.visible("1", "CF_STATUS"));
        EXPECT_THAT(tile.child("CF_STATUS").received(), IsEmpty());
        EXPECT_EQ(tile.property("1", "PKG_BTN", "colour.text"), "black");
    }
}

TEST(BundleTierCaptionTile, ASlotBelowOneClearsTheTileAndStopsTheBookingCheck) {
    TestHost host = hostAt(tileSite().info(titles, 12, "News|CCT|S|D|B77|09:00|10:00|15-Dec-2024"));
    Component& tile = tileFor(host, 12, 0);
    // Timer 2 is the booking check, timer 1 the set-up delay. Both asserts make sure there is a
    // running check and a filled label to clear; without them the expectations below could hold
    // for a tile that never showed anything.
    ASSERT_TRUE(tile.timerRunning(2));
    ASSERT_EQ(text(tile, "LBL_BKG"), "B77");

    tile.parent("slot=0");
    // Clearing goes through the same delayed set-up as a real slot, so the labels are examined
    // only after the 200 ms.
    host.advance(200);
    EXPECT_FALSE(tile.timerRunning(2));
    for (const char* label : {"PKG_BTN", "LBL_TITLE", "LBL_CIRCUIT", "LBL_BKG", "LBL_STANDARD"}) {
        EXPECT_EQ(text(tile, label), "") << label;
        EXPECT_FALSE(tile.enabled("1", label)) << label;
    }
    EXPECT_EQ(background(tile, "LBL_STANDARD"), "grey");
    EXPECT_FALSE(tile.visible("1", "TRACE"));
    EXPECT_FALSE(tile.visible("1", "CF_STATUS"));

    // The old slot's records no longer reach the display.
    tile.takeSent();
    // If slot 12 were still registered, this new title would make the tile send text commands.
    host.setSlot(titles, 12, "Later|CCT");
    EXPECT_THAT(tile.takeSent(), IsEmpty());

    // A tile that never had both instances stays cleared whatever its slot.
    Component& bare = host.create(KELM_PLUGIN_PATH, folder);
    // The router and package instances are the two left out. A title instance with a valid slot is
    // not enough to register even the title.
    bare.parent("layout=BundleTierCaption");
    bare.parent("titleinstance=titles");
    bare.parent("slot=12");
    host.advance(200);
    EXPECT_THAT(WithPrefix(bare.sent(), "IR "), IsEmpty());
    EXPECT_FALSE(bare.enabled("1", "PKG_BTN"));
}

// Field 5 is empty while the times are filled in: the booking text decides whether the check runs,
// not the presence of an end time. The report must arrive during set-up, since no check will
// follow to send it.
TEST(BundleTierCaptionTile, ATitleWithoutBookingReportsAtOnceAndRunsNoCheck) {
    for (const char* layout : {"BundleTierCaption", "BundleTierCaptionReadonly"}) {
        SCOPED_TRACE(layout);
        TestHost host = hostAt(tileSite().info(titles, 12, "T|C|S|D||09:00|10:00|15-Dec-2024"));
        Component& tile = tileFor(host, 12, 0, layout);
        EXPECT_FALSE(tile.timerRunning(2));
        // The background of an empty booking depends on the layout: white on the normal tile,
        // black on the readonly one.
        EXPECT_EQ(background(tile, "LBL_BKG"), std::string(layout) == "BundleTierCaption" ? "white" : "black");
        EXPECT_THAT(tile.notifications(), ElementsAre("bookedtime=12,0"));

        // A booking arriving starts the check; losing it again stops it.
        host.setSlot(titles, 12, "T|C|S|D|B1|09:00|10:00|15-Dec-2024");
        EXPECT_TRUE(tile.timerRunning(2));
        host.setSlot(titles, 12, "T|C|S|D||09:00|10:00|15-Dec-2024");
        EXPECT_FALSE(tile.timerRunning(2));
    }
}

TEST(BundleTierCaptionTile, ColoursTheBookingByItsEndEverySecond) {
    struct Check {
        const char* colour;
        const char* notification;
    };
    // The check runs each second from 1 s after the title record (set-up at 200 ms), so these
    // starts put the second check exactly on the end (10:00:00.000) and on the grace end (11:30).
    const struct {
        const char* start;
        // Expected results 1, 2 and 3 seconds after set-up. From 09:59:57.800 the title arrives at
        // 09:59:58 and the checks fall at 09:59:59, 10:00:00 and 10:00:01: the end itself still
        // counts as current, one second later is ended. From 11:29:57.800 they fall at 11:29:59,
        // 11:30:00 and 11:30:01: the grace end itself already counts as past.
        Check checks[3];
    } cases[] = {
        {"2024-12-15 09:59:57.800",
         {{"white", "bookedtime=12,0"}, {"white", "bookedtime=12,0"}, {"#ffaa00", "bookedtime=12,0"}}},
        {"2024-12-15 11:29:57.800",
         {{"#ffaa00", "bookedtime=12,0"}, {"red", "bookedtime=12,1"}, {"red", "bookedtime=12,1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        TestHost host = hostAt(tileSite().info(titles, 12, "News|CCT|S|D|B77|09:00|10:00|15-Dec-2024"), c.start);
        Component& tile = tileFor(host, 12, 0);
        // With a booking, set-up leaves the first report to the first check a second later, unlike
        // a title without one.
        EXPECT_THAT(tile.notifications(), IsEmpty());
        for (const Check& check : c.checks) {
            const size_t before = tile.notifications().size();
            host.advance(1000);
            EXPECT_EQ(background(tile, "LBL_BKG"), check.colour);
            // Each check sends exactly one notification, even when the flag is the same as a
            // second before.
            EXPECT_EQ(tile.notifications().size(), before + 1);
            EXPECT_EQ(tile.notifications().back(), check.notification);
        }
        // The query answers with the flag alone, without the slot that the notification carries.
        // The std::string makes the comparison one of text instead of pointers.
        const std::string expired = c.checks[2].notification == std::string("bookedtime=12,1") ? "1" : "0";
        EXPECT_EQ(tile.parent("return=bookedtime"), "bookedtime=" + expired);
    }
}

TEST(BundleTierCaptionTile, TracesTheSdhdLevelsOfItsPackageList) {
    struct Case {
        std::string list;
        bool shown;
        std::vector<std::string> trace;
    };
    // Items 15 and 16 of the list follow these fourteen. Item 15 is a source on Q7_Rtr_SDHD1 and
    // item 16 one on Q7_Rtr_SDHD2, with 0 for none; a list that ends earlier, such as "1,2,3",
    // counts as having neither. When both are set the first is traced and the style sheet tells
    // whether the two agree: "3,3" is CAM 3 on both routers, "3,4" is CAM 3 against VT 4.
    const std::string before14 = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,";
    const Case cases[] = {
        {"1,2,3", false, {}},
        {before14 + "3,0", true, {"instance=Q7_Rtr_SDHD1", "source=3", "readonly=true"}},
        {before14 + "0,4", true, {"instance=Q7_Rtr_SDHD2", "source=4", "readonly=true"}},
        {before14 + "3,3", true,
         {"instance=Q7_Rtr_SDHD1", "source=3", "readonly=true", "stylesheet.source=mcr_BundleTierCaption"}},
        {before14 + "3,4", true,
         {"instance=Q7_Rtr_SDHD1", "source=3", "readonly=true", "stylesheet.source=mcr_BundleTierDifferent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        TestHost host = hostAt(tileSite().info(packages, 12, c.list));
        Component& tile = tileFor(host, 12, 0);
        EXPECT_EQ(tile.visible("1", "TRACE"), c.shown);
        std::vector<std::string> received = tile.child("TRACE").received();
        // The panel parameter is the same whatever the list holds, so it is taken out wherever it
        // stands and the rest is compared in order.
        received.erase(std::remove(received.begin(), received.end(), "panel=default.kelm_ui"), received.end());
        EXPECT_EQ(received, c.trace);
    }
}

TEST(BundleTierCaptionTile, AutoTitleFlagColoursThePackageButtonExceptWhenReadonly) {
    TestHost host = hostAt(tileSite());
    Component& tile = tileFor(host, 12, 0);
    ASSERT_EQ(tile.property("1", "PKG_BTN", "colour.text"), "blue");
    host.setSlot(autoTitles, 212, "0");
    EXPECT_EQ(tile.property("1", "PKG_BTN", "colour.text"), "black");
    host.setSlot(autoTitles, 212, "1");
    EXPECT_EQ(tile.property("1", "PKG_BTN", "colour.text"), "blue");

    // A second tile on the same host, created while the flag is 1. Its button text colour is never
    // set, neither at set-up nor when the flag changes to 0 below.
    Component& readonly = tileFor(host, 12, 0, "BundleTierCaptionReadonly");
    EXPECT_EQ(readonly.property("1", "PKG_BTN", "colour.text"), "");
    host.setSlot(autoTitles, 212, "0");
    EXPECT_EQ(readonly.property("1", "PKG_BTN", "colour.text"), "");
}

TEST(BundleTierCaptionTile, OnePressLaunchesThePackageDetailOnce) {
    TestHost host = hostAt(tileSite());
    Component& tile = tileFor(host, 12, 0);
    // Set-up has already sent a bookedtime notification, so only what comes after this count
    // belongs to the press. Comparing the whole remainder also catches a second launch.
    const size_t before = tile.notifications().size();
    ASSERT_TRUE(tile.click("1", "PKG_BTN"));
    const std::vector<std::string> all = tile.notifications();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              std::vector<std::string>{"launchpkgdetail=pkgs,12,0,titles"});
    EXPECT_THAT(tile.debug(), Contains("BundleTierCaption >>>>>> launchpkgdetail=pkgs,12,0,titles"));

    // Events of other controls launch nothing.
    ASSERT_TRUE(tile.event("1", "LBL_TITLE", "button=pressed"));
    EXPECT_EQ(tile.notifications().size(), before + 1);
}

// From a change of package until its set-up 200 ms later the tile still shows the package
// before: a press opens no detail (it would be another package's than the one shown), and the
// booking check of the package before reports nothing under the new slot.
TEST(BundleTierCaptionTile, NothingOfThePackageBeforeGoesOutUnderTheNewSlot) {
    TestHost host = hostAt(tileSite().info(titles, 12, "News|CCT|S|D|B77|09:00|10:00|15-Dec-2024"),
                           "2024-12-15 12:00:00");
    Component& tile = tileFor(host, 12, 0);
    host.advance(1000);
    ASSERT_EQ(tile.notifications().back(), "bookedtime=12,1") << "past its grace";
    // Counted from creation, set-up ran at 200 ms and the first check at 1200 ms, so it is now
    // 2100 ms. The next check is due at 2200 ms, while the slot change below sets up only at 2300
    // ms, which puts that check inside the gap under test.
    host.advance(900);

    tile.parent("slot=7");
    ASSERT_TRUE(tile.click("1", "PKG_BTN"));
    host.advance(100);  // a booking check was due now, before the set-up
    // The past flag of package 12 must be dropped with the slot change itself, not first at
    // set-up, or this query would report it for package 7.
    EXPECT_EQ(tile.parent("return=bookedtime"), "bookedtime=0");
    host.advance(100);
    const std::vector<std::string> all = tile.notifications();
    EXPECT_THAT(all, Not(Contains("bookedtime=7,1")));
    EXPECT_THAT(all, Not(Contains("launchpkgdetail=pkgs,7,0,titles")));
    EXPECT_THAT(tile.debug(), Contains("BundleTierCaption >>>>>> launch refused: waits for the set-up of slot 7"));
    EXPECT_EQ(all.back(), "bookedtime=7,0") << "package 7's own title, without a booking";

    // After the set-up the same press is accepted and carries the new slot.
    ASSERT_TRUE(tile.click("1", "PKG_BTN"));
    EXPECT_EQ(tile.notifications().back(), "launchpkgdetail=pkgs,7,0,titles");
}

TEST(BundleTierCaptionTile, SlotsSharingOneInfodriverAreAddedNotReplaced) {
    // The title records and the auto-title flags on one infodriver.
    TestHost host = hostAt(tileSite().instance("Q7_Rtr_AutoTitleID", titles).info(titles, 212, "1"));
    Component& tile = tileFor(host, 12, 0);
    // The second registration on device 60 carries 'ADD'; without it slot 212 would take the place
    // of slot 12 and the title would no longer follow its record. The new title and the last check
    // below show that both slots are live.
    EXPECT_THAT(WithPrefix(tile.sent(), "IR 60 "), ElementsAre("IR 60 12 12", "IR 60 212 212 'ADD'"));
    host.setSlot(titles, 12, "Afternoon news|CCT");
    EXPECT_EQ(text(tile, "LBL_TITLE"), "Afternoon news");
    EXPECT_TRUE(host.registered(tile, DeviceKind::Info, titles, 212));
}

TEST(BundleTierCaptionTile, AppliesParametersOnlyWhenTheyChange) {
    TestHost host = hostAt(tileSite());
    Component& tile = tileFor(host, 12, 0);
    tile.takeSent();
    for (const char* same : {"rtrinstance=rtr", "pkginstance=pkgs", "titleinstance=titles", "slot=12"}) {
        tile.parent(same);
    }
    // Long enough for a set-up to have run if one of the repeated values had started the timer.
    host.advance(200);
    EXPECT_THAT(tile.takeSent(), IsEmpty());

    // direction and layout always act; the same layout is shown again, keeping its controls.
    tile.parent("direction=0");
    tile.parent("layout=BundleTierCaption");
    const std::string layouts = "components/mcrPackage/BundleTierCaption/layouts/";
    // Together the two parameters start the set-up timer once and show the panel once. The set-up
    // that follows registers again although no value changed.
    EXPECT_THAT(tile.takeSent(), ElementsAre("ET 1 200", "PS '1' '" + layouts + "BundleTierCaption.kelm_ui'"));
    host.advance(200);
    EXPECT_THAT(WithPrefix(tile.takeSent(), "IR "), Not(IsEmpty()));

    // A new layout alone sets its new controls up; an empty name shows nothing.
    tile.parent("layout=BundleTierCaptionReadonly");
    host.advance(200);
    EXPECT_EQ(text(tile, "PKG_BTN"), "PKG 12");
    EXPECT_EQ(text(tile, "LBL_TITLE"), "Morning news");
    tile.takeSent();
    // An empty name neither starts the timer nor replaces the panel, so the readonly layout stays
    // in place.
    tile.parent("layout=");
    EXPECT_THAT(tile.takeSent(), IsEmpty());
    EXPECT_EQ(tile.panelFile("1"), layouts + "BundleTierCaptionReadonly.kelm_ui");
}

TEST(BundleTierCaptionTile, AnswersItsQueries) {
    TestHost host = hostAt(tileSite());
    Component& tile = tileFor(host, 12, 0);
    EXPECT_EQ(tile.parent("return=all"),
              "rtrinstance=rtr\ntitleinstance=titles\npkginstance=pkgs\nslot=12\ndirection=0\n"
              "layout=BundleTierCaption");
    EXPECT_EQ(tile.parent("return=bookedtime"), "bookedtime=0");
    // A setting listed by return=all is not answered by its own name.
    EXPECT_EQ(tile.parent("return=slot"), "");
    EXPECT_EQ(tile.parent("_events"), "notify=*");
    EXPECT_EQ(tile.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(tile.parent("BkgPastStyle=purple"), "");
    EXPECT_EQ(tile.parent("unknown=1"), "");
}

}  // namespace
