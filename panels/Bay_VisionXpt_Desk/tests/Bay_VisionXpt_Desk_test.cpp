// The HD video router screen on a studio with an HD router and a destination lock infodriver
// that, like the real one, reports what is written to it. The site's pickers are recording
// stubs; the take component, trace bar and desk monitor keys are the real ones.
#include "kelm_records.h"
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::tp;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "Bay_VisionXpt_Desk";
const int router = 5;
const int lockDriver = 40;

// Slots 1012 and 1013 hold the locks of destinations 12 and 13, since a lock slot is the
// destination plus 1000: 12 starts free and 13 starts locked. Without withLock the screen finds no
// lock instance and its lock device stays 0, although the slots themselves still exist.
SiteBuilder studioSite(bool withLock = true) {
    DeskSite site(3, "ST1", {{"HDRouter", "hdrtr"}});
    site.instance("hdrtr", router)
        .router(router, 32, 32)
        .name(router, 2, 7, "CAMERA SEVEN")
        .name(router, 3, 12, "VT RECORD 12")
        .name(router, 3, 13, "VT RECORD 13")
        .info(lockDriver, 1012, "0")
        .info(lockDriver, 1013, "1");
    if (withLock) {
        site.areaSetting("HDRouter_DestLock", "hdlock").instance("hdlock", lockDriver);
    }
    return site;
}

// The screen with its start-up done and its commands so far taken.
Component& screen(TestHost& host) {
    // The 500 ms let the start-up traffic settle before it is taken, so that a test sees only the
    // commands it causes itself.
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(500);
    desk.takeSent();
    return desk;
}

// Reports a destination as the grid would. The 10 ms leave time for the lock slot's answer, so the
// lock state is known when the helper returns.
void chooseDest(TestHost& host, Component& desk, int dest) {
    desk.child("Dest_Grid").emit("dest=" + std::to_string(dest));
    host.advance(10);
}

// The take component with safe mode off, as the site's layout would set it, so that its keys
// route.
Component& liveTake(Component& desk) {
    Component& take = desk.child("TAKE");
    take.parent("SafeMode=false");
    return take;
}

// Only the presses must land: a key that fires may be disabled before its release.
bool doublePush(Component& take, const std::string& key) {
    // The result is true only if both presses landed. press() stands on the left of && so that the
    // second press is still made after a failed first one.
    Component& button = take.child(key);
    bool pressed = true;
    for (int i = 0; i < 2; ++i) {
        pressed = button.press("1", "button") && pressed;
        button.release("1", "button");
    }
    return pressed;
}

TEST(BayVisionXptDesk, StartUpConfiguresEveryChildInOrder) {
    TestHost host(studioSite().build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    const std::vector<std::string> sent = desk.sent();

    EXPECT_EQ(desk.panelFile("1"), "Bay_VisionXpt_Desk/layouts/Bay_VisionXpt_Desk.kelm_ui");
    EXPECT_TRUE(InOrder(sent, {"ES 1280 1024", "ES 1"}));
    EXPECT_THAT(desk.debug(), Contains("Bay_VisionXpt_Desk >>>>>> Rtr Instance=hdrtr, RtrLockingID Instance=hdlock"));
    // The ordered list below names only some of the texts, so the total is what catches an
    // additional or a missing one.
    EXPECT_EQ(WithPrefix(sent, "TP ").size(), 28u);
    // The children get their instances first, then the pickers are set up, and the two A to Z
    // lists are hidden last.
    EXPECT_TRUE(InOrder(sent, {tp("instance=hdrtr", "TAKE"), tp("instance=hdrtr", "Dest_Grid"),
                               tp("instance.lock=hdlock", "Dest_Grid"), tp("instance=hdrtr", "Dest_Trace"),
                               tp("instance=hdrtr", "CONSOLE_WATCH"), tp("mapoffset=2400", "Sce_Groups"),
                               tp("mapdb=8", "Sce_Groups"), tp("device.map=5", "Sce_Groups"),
                               tp("namesoffset=2000", "Sce_Groups"), tp("page=1", "Sce_Groups"),
                               tp("namesdb=0", "Sce_Grid"), tp("pageoffset=0", "Sce_Grid"),
                               tp("namesoffset=3000", "Dest_Groups"), tp("mapoffset=3400", "Dest_Groups"),
                               tp("button.1=released", "Sce_Groups"), tp("button.1=released", "Dest_Groups"),
                               "CH '1' 'SCE_AZ_LIST'", "CH '1' 'DEST_AZ_LIST'"}));
    EXPECT_FALSE(desk.visible("1", "SCE_AZ_LIST"));
    EXPECT_FALSE(desk.visible("1", "DEST_AZ_LIST"));
    EXPECT_THAT(desk.child("Sce_Groups").received(), Contains("button.1=released"));
}

TEST(BayVisionXptDesk, MissingSettingsGiveEmptyInstancesAndNoDevice) {
    TestHost host(DeskSite(3, "ST1").build());
    Component& desk = host.create(KELM_PLUGIN_PATH, folder);
    // An unset router setting is still passed on as an empty instance, and the pickers then work
    // with device 0.
    EXPECT_THAT(desk.sent(), Contains(tp("instance=", "TAKE")));
    EXPECT_THAT(desk.sent(), Contains(tp("device.map=0", "Sce_Grid")));
}

TEST(BayVisionXptDesk, GroupsTurnTheGridPagesAndClearTheirSidesTexts) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    // A source is chosen first, so that 101 and 103 hold texts which the change of group has to
    // clear.
    desk.child("Sce_Grid").emit("index=7");
    desk.child("Sce_Groups").emit("index=3");
    desk.child("Dest_Groups").emit("index=4");
    host.advance(10);
    const std::vector<std::string> sent = desk.takeSent();
    // Each side turns its own grid and clears its own pair of texts: 101 and 103 for the source,
    // 111 and 113 for the destination.
    EXPECT_TRUE(InOrder(sent, {tp("page=3", "Sce_Grid"), tp("text=", "101"), tp("text=", "103"),
                               tp("page=4", "Dest_Grid"), tp("text=", "111"), tp("text=", "113")}));
    EXPECT_EQ(desk.property("1", "101", "text"), "");
    // The choice itself stays with the take component until the next one.
    EXPECT_THAT(sent, Not(Contains(tp("source=0", "TAKE"))));
}

TEST(BayVisionXptDesk, SourceFromGridOrListIsShownMarkedAndGivenToTakeAndMonitors) {
    // Grid and list share one branch in handleChildEvent, so the same commands are expected from
    // both. Each pass has a new host, so the second cannot succeed on state left by the first.
    for (const char* picker : {"Sce_Grid", "SCE_AZ_LIST"}) {
        SCOPED_TRACE(picker);
        TestHost host(studioSite().build());
        Component& desk = screen(host);
        desk.child(picker).emit("index=7");
        host.advance(10);
        // The number is shown at once, the name only after it has been read from the router;
        // CONSOLE_WATCH is told last, once selectSource has returned.
        EXPECT_TRUE(InOrder(desk.takeSent(), {tp("text=7", "101"), "RN 5 2 7", tp("text=CAMERA SEVEN", "103"),
                                              tp("source=7", "TAKE"), tp("index=7", "Sce_Grid"),
                                              tp("source=7", "CONSOLE_WATCH")}));
        EXPECT_EQ(desk.property("1", "103", "text"), "CAMERA SEVEN");
    }
}

TEST(BayVisionXptDesk, DestinationIsShownTracedAndItsLockSlotAloneWatched) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    chooseDest(host, desk, 12);
    // Choosing 13 right after 12 shows the watch moving on from slot 1012 to slot 1013.
    chooseDest(host, desk, 13);
    const std::vector<std::string> sent = desk.takeSent();
    // Each lock slot is registered before it is polled, and both commands cover a range of just
    // that one slot.
    EXPECT_TRUE(InOrder(sent, {tp("text=12", "111"), "RN 5 3 12", tp("text=VT RECORD 12", "113"),
                               tp("dest=12", "TAKE"), tp("dest=12", "Dest_Trace"), "IR 40 1012 1012",
                               "IP 40 1012 1012", "IR 40 1013 1013", "IP 40 1013 1013"}));
    // Destination 13 is locked: the take component is told so.
    EXPECT_TRUE(InOrder(sent, {"IP 40 1013 1013", tp("hardlock=true", "TAKE"), tp("VESKState=Active", "TAKE")}));
    EXPECT_EQ(desk.property("1", "111", "text"), "13");
}

TEST(BayVisionXptDesk, DestinationFromListIsMarkedInTheGridFirst) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    desk.child("DEST_AZ_LIST").emit("index=12");
    host.advance(10);
    // The list does not mark the grid's key by itself, so the screen sends "selected" before it
    // handles the choice like one made in the grid.
    EXPECT_TRUE(InOrder(desk.takeSent(), {tp("selected=12", "Dest_Grid"), tp("text=12", "111"), tp("dest=12", "TAKE")}));
}

TEST(BayVisionXptDesk, LockValueTellsTheTakeComponent) {
    struct Case {
        const char* slot;
        const char* hardlock;
        const char* state;
    };
    // Only the value 1 counts as locked. A 2 and an empty text both take the other branch, just as
    // 0 does.
    const Case cases[] = {{"1", "true", "Active"}, {"0", "false", "Past"}, {"2", "false", "Past"}, {"", "false", "Past"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        TestHost host(studioSite().build());
        Component& desk = screen(host);
        chooseDest(host, desk, 12);
        // Choosing 12 has already brought one answer from its slot. It is dropped here, so that
        // the exact match below sees only the answer to setSlot.
        desk.takeSent();
        host.setSlot(lockDriver, 1012, c.slot);
        host.advance(10);
        EXPECT_THAT(desk.takeSent(), ElementsAre(tp(std::string("hardlock=") + c.hardlock, "TAKE"),
                                                 tp(std::string("VESKState=") + c.state, "TAKE")));
    }
}

TEST(BayVisionXptDesk, HoldingADestinationKeyTogglesItsLockOnce) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    Component& grid = desk.child("Dest_Grid");
    chooseDest(host, desk, 12);

    // A short press only selects.
    grid.emit("button=pressed");
    // 1900 ms is just short of the 2000 ms hold.
    host.advance(1900);
    grid.emit("button=released");
    // This takes the time since the press to 2400 ms, so a timer that the release had failed to
    // stop would have fired by now.
    host.advance(500);
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IW "), IsEmpty());

    // A hold locks the free destination once however long it lasts; the driver's answer
    // reaches the take component.
    grid.emit("button=pressed");
    // Three times the hold time: a timer that kept running would write at 2000, 4000 and 6000 ms.
    // timerCallback stops it before it toggles the lock, so there is one write.
    host.advance(6000);
    std::vector<std::string> sent = desk.takeSent();
    // The new value is 1 minus the lock state, here 1 - 0 = 1, written to slot 12 + 1000.
    EXPECT_THAT(WithPrefix(sent, "IW "), ElementsAre("IW 40 '1' 1012 0"));
    EXPECT_THAT(sent, Contains(tp("hardlock=true", "TAKE")));
    EXPECT_FALSE(desk.timerRunning(1));
    grid.emit("button=released");

    // The next hold frees it again.
    grid.emit("button=pressed");
    // The driver's answer has set the lock state to 1 by now, so this hold writes 1 - 1 = 0.
    // Without that answer it would write 1 again.
    host.advance(2000);
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IW "), ElementsAre("IW 40 '0' 1012 0"));
}

TEST(BayVisionXptDesk, AHoldOnAGridKeyDoesNotLockADestinationPickedFromTheList) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    chooseDest(host, desk, 12);
    desk.child("Dest_Grid").emit("button=pressed");
    // Half of the hold time has passed when the other destination is picked.
    host.advance(1000);
    desk.child("DEST_AZ_LIST").emit("index=13");
    // Long enough for the timer to end even if the pick had restarted it instead of stopping it.
    host.advance(3000);
    EXPECT_THAT(WithPrefix(desk.sent(), "IW "), IsEmpty());
    std::string lock;
    // Destination 13 was locked from the start, so a toggle that had reached it would have left 0
    // here.
    ASSERT_TRUE(host.devices().slot(lockDriver, 1013, &lock));
    EXPECT_EQ(lock, "1");
}

TEST(BayVisionXptDesk, TheSameDestinationPickedFromTheListKeepsTheHold) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    chooseDest(host, desk, 12);
    desk.child("Dest_Grid").emit("button=pressed");
    host.advance(1000);
    desk.child("DEST_AZ_LIST").emit("index=12");
    // 1000 + 1100 = 2100 ms since the press, but only 1100 ms since the pick. The write therefore
    // appears only if the first timer was left running.
    host.advance(1100);
    EXPECT_THAT(WithPrefix(desk.sent(), "IW "), ElementsAre("IW 40 '1' 1012 0"));
}

TEST(BayVisionXptDesk, ALateAnswerOfTheEarlierDestinationIsNotTakenForTheNewOne) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    chooseDest(host, desk, 13);  // locked
    chooseDest(host, desk, 12);  // free
    desk.takeSent();
    // A revertive already on its way when the registration moved on.
    kelm_revertive_record late{};
    // The record names the right device but slot 1013, while the selected destination 12 has slot
    // 1012. The index alone must make revertiveCallback turn it down.
    late.device = lockDriver;
    late.index = 1013;
    late.value = 1;
    late.text[0] = '1';
    late.kind = 2;
    desk.raw(&late, 1);
    EXPECT_THAT(desk.takeSent(), IsEmpty());
    desk.child("Dest_Grid").emit("button=pressed");
    host.advance(2000);
    // Had the late 1 been taken for destination 12, the lock state would be 1 and this hold would
    // write 0. Writing 1 shows that it still counts as free.
    EXPECT_THAT(WithPrefix(desk.takeSent(), "IW "), ElementsAre("IW 40 '1' 1012 0"));
}

TEST(BayVisionXptDesk, UndoNeverRoutesADestinationOtherThanTheOneWhoseLockIsWatched) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    Component& take = liveTake(desk);
    desk.child("Sce_Grid").emit("index=3");
    chooseDest(host, desk, 12);
    // The tally tells the take component that source 4 was on destination 12 before the take,
    // which gives an undo something to put back.
    desk.child("Dest_Grid").emit("tally=4");
    ASSERT_TRUE(doublePush(take, "100"));
    // Source 3 goes to destination 12 on router 5. This one route is the baseline for the check
    // after the undo.
    ASSERT_THAT(WithPrefix(take.sent(), "RC "), ElementsAre("RC 5 3 12 ',' 0"));

    // The operator picks another destination; then another panel locks 12. The screen now
    // watches the lock of 14 alone, so nothing may route 12 any more.
    chooseDest(host, desk, 14);
    // The screen now listens to slot 1014 only, so this lock never reaches the take component as a
    // hardlock.
    host.setSlot(lockDriver, 1012, "1");
    host.advance(10);
    // The result is not checked, because the key may well refuse the push; what counts is that no
    // further route appears.
    doublePush(take, "200");
    EXPECT_THAT(WithPrefix(take.sent(), "RC "), ElementsAre("RC 5 3 12 ',' 0"));
}

// Whether the destination comes from the list after the grid's tally of another one, or the
// grid reports a tally before its destination, the undo puts back what the taken destination had.
TEST(BayVisionXptDesk, TheUndoPutsBackWhatTheTakenDestinationHad) {
    // Source 6 is on destination 14 and source 2 on 15. They differ from each other and from the
    // source taken, so each route below shows where its source came from.
    TestHost host(studioSite().crosspoint(router, 14, 6).crosspoint(router, 15, 2).build());
    Component& desk = screen(host);
    Component& take = liveTake(desk);
    desk.child("Sce_Grid").emit("index=3");
    chooseDest(host, desk, 12);
    // This tally belongs to destination 12 but is still the latest one when the list moves the
    // choice to 14. An undo that relied on it would send 9 to 14.
    desk.child("Dest_Grid").emit("tally=9");

    // Source 9 was on 12, source 6 is on 14.
    desk.child("DEST_AZ_LIST").emit("index=14");
    host.advance(10);
    ASSERT_TRUE(doublePush(take, "100"));
    host.advance(10);
    ASSERT_TRUE(doublePush(take, "200"));
    // The first route is the take of source 3, the second is the undo, which puts source 6 back on
    // 14.
    EXPECT_THAT(WithPrefix(take.takeSent(), "RC "), ElementsAre("RC 5 3 14 ',' 0", "RC 5 6 14 ',' 0"));

    // A grid that tells the tally before the destination (2 is on 15).
    desk.child("Dest_Grid").emit("tally=2");
    chooseDest(host, desk, 15);
    ASSERT_TRUE(doublePush(take, "100"));
    host.advance(10);
    ASSERT_TRUE(doublePush(take, "200"));
    // The undo gives 15 its source 2 again, although that tally came before the destination did.
    EXPECT_THAT(WithPrefix(take.takeSent(), "RC "), ElementsAre("RC 5 3 15 ',' 0", "RC 5 2 15 ',' 0"));
}

TEST(BayVisionXptDesk, NoLockIsWrittenWithoutLockDriverOrDestination) {
    {
        TestHost host(studioSite(false).build());
        Component& desk = screen(host);
        // A destination is chosen, so the missing lock device is the only reason left for
        // toggleLock to stop.
        chooseDest(host, desk, 12);
        desk.child("Dest_Grid").emit("button=pressed");
        host.advance(2000);
        EXPECT_THAT(WithPrefix(desk.sent(), "IW "), IsEmpty());
        EXPECT_THAT(desk.debug(), Contains("Bay_VisionXpt_Desk no lock written (lock device 0, dest 12)"));
    }
    {
        // Now the lock driver exists but no destination has been chosen. Without the check on the
        // destination, 0 + 1000 would lead to a write at slot 1000, which belongs to no choice of
        // the operator.
        TestHost host(studioSite().build());
        Component& desk = screen(host);
        desk.child("Dest_Grid").emit("button=pressed");
        host.advance(2000);
        EXPECT_THAT(WithPrefix(desk.sent(), "IW "), IsEmpty());
    }
}

TEST(BayVisionXptDesk, AlphabeticalListsOpenFromTheirKeysAndCloseThemselves) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    // The list opens on the value "released", so a click with both its press and its release is
    // needed.
    ASSERT_TRUE(desk.click("1", "SCE_AZ"));
    ASSERT_TRUE(desk.click("1", "DEST_AZ"));
    host.advance(10);
    EXPECT_TRUE(desk.visible("1", "SCE_AZ_LIST"));
    EXPECT_TRUE(desk.visible("1", "DEST_AZ_LIST"));
    // The close command hides only the list that sent it, so the source list has to stay open.
    desk.child("DEST_AZ_LIST").emit("command=close");
    host.advance(10);
    EXPECT_TRUE(desk.visible("1", "SCE_AZ_LIST"));
    EXPECT_FALSE(desk.visible("1", "DEST_AZ_LIST"));
}

TEST(BayVisionXptDesk, TallyGoesToTakeAndOtherPanelsAreIgnored) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    desk.child("Dest_Grid").emit("tally=9");
    host.advance(10);
    // A tally is only passed on: it neither chooses a destination nor touches a lock slot.
    EXPECT_THAT(desk.takeSent(), ElementsAre(tp("destTally=9", "TAKE")));
    // buttonCallback leaves at once for another panel, before the destination and the
    // press-and-hold are looked at.
    desk.forceEvent("2", "Dest_Grid", "dest=12");
    desk.forceEvent("2", "Dest_Grid", "button=pressed");
    // Longer than the hold time, so a timer wrongly started by the press would have ended and
    // shown itself.
    host.advance(3000);
    EXPECT_THAT(desk.takeSent(), IsEmpty());
}

TEST(BayVisionXptDesk, ParentQueries) {
    TestHost host(studioSite().build());
    Component& desk = screen(host);
    EXPECT_EQ(desk.parent("_events"), "notify=*");
    EXPECT_EQ(desk.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(desk.parent("return=all"), "");
    // The instance comes from the area's settings alone; one offered by a parent is ignored, and
    // the check below shows that no child is configured anew.
    EXPECT_EQ(desk.parent("instance=other"), "");
    EXPECT_THAT(desk.takeSent(), IsEmpty());
}

}  // namespace
