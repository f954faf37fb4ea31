// The take/undo component with its three real double-push keys, driven as a router panel drives
// it: the panel's parameters, the operator's double pushes on the keys, the restore infodriver's
// revertives, and host timers in virtual time.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace panel_host;
using panel_host::testing::TestHost;
using panel_host::testing::InOrder;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Also the root of the layout paths: the layout test builds its site file and its expected PS line
// from this folder.
const char* const takeFolder = "components/mcrRouter/hubCommitRevert";

// These device numbers come back as the first number of the expected RC and IW lines, which are
// written out as literal text. Changing one here means changing those strings too.
const int router = 5;
const int restoreInfodriver = 50;
const int desk = 7;
const int otherRestoreInfodriver = 60;

// What the tests start from: destination 12 has source 7 and destination 13 has source 2 on the
// router; restore slot 12 holds 9 in one infodriver and 11 in the other; the desk slots for
// outputs 34 and 35 hold 6 and 8. Restore slot 13 is left unset on purpose, so that a test can
// catch RESTORE waiting for it. The crosspoint call names the destination before the source, the
// reverse of an RC line.
Site roadSite() {
    return SiteBuilder()
        .router(router, 16, 16)
        .instance("rtr", router)
        .instance("restore", restoreInfodriver)
        .info(restoreInfodriver, 12, "9")
        .instance("restore2", otherRestoreInfodriver)
        .info(otherRestoreInfodriver, 12, "11")
        .instance("desk", desk)
        .info(desk, 2034, "6")
        .info(desk, 2035, "8")
        .crosspoint(router, 12, 7)
        .crosspoint(router, 13, 2)
        .build();
}

// A double push on one key of a take; only the presses must land (see push below).
bool doublePushOn(Component& owner, const std::string& id) {
    // Looked up on the owner at the time of the push, because a new layout brings new key
    // components.
    Component& key = owner.child(id);
    bool pressed = true;
    for (int i = 0; i < 2; ++i) {
        // The press stands left of the && so that the second one is still sent after a refused
        // first. The other way round, a refusal would skip it and the key would see a single push.
        pressed = key.press("1", "button") && pressed;
        key.release("1", "button");
    }
    return pressed;
}

// Gives each test a fresh host and one take panel on the road site. Nothing is named to the panel
// yet and safe mode is still on, so a test that expects crosspoints has to send an instance or
// device and SafeMode=false itself.
class hubCommitRevertTest : public ::testing::Test {
protected:
    hubCommitRevertTest() : host(roadSite()), take(host.create(KELM_PLUGIN_PATH, takeFolder, "TAKE")) {
        host.advance(200);  // the layout is up and styled
    }

    // What a router panel tells its take control when the operator has picked a source and a
    // destination that has source `tally` on it.
    void choose(int source, int dest, int tally) {
        // The tally goes last because a new destination drops what was reported for the one
        // before. The 10 ms at the end let the slots and crosspoints polled for the destination
        // answer before the test goes on.
        take.parent("source=" + std::to_string(source));
        take.parent("dest=" + std::to_string(dest));
        take.parent("destTally=" + std::to_string(tally));
        host.advance(10);
    }

    Component& key(const std::string& id) { return take.child(id); }
    // A push is a press and a release; the key that fires may be disabled before its release
    // arrives, so only the presses have to be taken.
    bool push(const std::string& id) {
        // The result is kept before the release is sent, since the press may route and disable the
        // key.
        const bool pressed = key(id).press("1", "button");
        key(id).release("1", "button");
        return pressed;
    }
    bool doublePush(const std::string& id) { return doublePushOn(take, id); }
    // The way past a booking lock: a hold of 1000 ms wins the override, the release ends the hold,
    // and the one push after it routes. Here the release has to be accepted, because a key that
    // never hears it has not finished its hold.
    bool holdAndPush(const std::string& id) {
        if (!key(id).press("1", "button")) return false;
        host.advance(1000);
        return key(id).release("1", "button") && push(id);
    }
    // Gives the RC lines sent since the log was last emptied, in order. Reading does not empty it,
    // so the lists expected within a test grow with every route. A line reads device, source,
    // destination, a comma with the mask, and a closing 0.
    std::vector<std::string> crosspoints() { return WithPrefix(take.sent(), "RC "); }
    std::string label(const std::string& id) const { return take.property("1", id, "text"); }
    std::string keyText(const std::string& id) { return key(id).property("1", "button", "text"); }
    // Asks the host's own device table, so a test sees what really got routed and not just what
    // was sent. The -1 start keeps a lookup that fills nothing in from passing as a source.
    int routed(int dest) const {
        int source = -1;
        host.devices().crosspoint(router, dest, &source);
        return source;
    }

    // Must stay declared above take: members are initialised in declaration order, and take refers
    // to a component that this host creates.
    TestHost host;
    Component& take;
};

// The whole normal path on destination 12: TAKE replaces 7 with 3, UNDO brings 7 back, and RESTORE
// routes the 9 held in the restore slot. The message lists are compared in full, so an extra route
// or notification fails as well.
TEST_F(hubCommitRevertTest, TakeUndoAndRestoreAlongTheRoad) {
    take.parent("instance=rtr");
    take.parent("GlobalRestore=restore");
    take.parent("SafeMode=false");
    choose(3, 12, 7);

    EXPECT_EQ(label("101"), " SRC 3 ");
    EXPECT_EQ(label("102"), " DST 12 ");
    EXPECT_EQ(label("402"), " DST 12 ");
    EXPECT_EQ(label("401"), " SRC 9 ");  // the restore slot's source, from its revertive
    EXPECT_TRUE(host.registered(take, DeviceKind::Info, restoreInfodriver, 12));
    EXPECT_TRUE(take.enabled("1", "100"));
    // There is nothing to put back before the first take, so UNDO starts disabled.
    EXPECT_FALSE(take.enabled("1", "200"));

    // One push only arms the key; the second routes.
    ASSERT_TRUE(push("100"));
    EXPECT_THAT(crosspoints(), IsEmpty());
    ASSERT_TRUE(push("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));
    // The crosspoint has to leave before the panel hears of the take.
    EXPECT_TRUE(InOrder(take.sent(), {"RC 5 3 12 ',' 0", "HN 'takeSource=3'", "HN 'takeDest=12'"}));
    EXPECT_THAT(take.notifications(), ElementsAre("takeSource=3", "takeDest=12"));
    EXPECT_EQ(routed(12), 3);

    // The undo is primed with what the destination had.
    EXPECT_EQ(label("201"), " SRC 7 ");
    EXPECT_EQ(label("202"), " DST 12 ");
    EXPECT_TRUE(take.enabled("1", "200"));
    EXPECT_TRUE(take.enabled("1", "400"));

    // The router's revertive reaches the panel through the destination key, and the panel
    // reports the new tally.
    take.parent("destTally=" + std::to_string(routed(12)));
    // One second inside the 30 s for which UNDO stays available.
    host.advance(29000);
    ASSERT_TRUE(doublePush("200"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 7 12 ',' 0"));
    EXPECT_THAT(take.notifications(),
                ElementsAre("takeSource=3", "takeDest=12", "undoSource=7", "undoDest=12"));
    EXPECT_EQ(routed(12), 7);
    // An undo is good for one use: once 7 is back, the key is disabled again.
    EXPECT_FALSE(take.enabled("1", "200"));

    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), Contains("RC 5 9 12 ',' 0"));
    EXPECT_EQ(routed(12), 9);
    EXPECT_TRUE(host.violations().empty());
}

// First the two time windows run out, then the keys disarm one another. The clock is virtual, so
// the long waits cost no real time, but the steps add up and each one depends on those before it.
TEST_F(hubCommitRevertTest, KeysDisarmEachOtherAndTimeOut) {
    take.parent("instance=rtr");
    take.parent("SafeMode=false");
    choose(3, 12, 7);

    // TAKE stays available 12 s after the destination, UNDO 30 s after the take.
    host.advance(11000);
    // The take falls about 11 s after the destination, still within TAKE's 12 s. The next 12 s end
    // that window, and the further 18.1 s make 30.1 s since the take, just past the window of
    // UNDO.
    ASSERT_TRUE(doublePush("100"));
    host.advance(12000);
    EXPECT_FALSE(take.enabled("1", "100"));
    EXPECT_FALSE(key("100").click("1", "button"));
    host.advance(18100);
    EXPECT_FALSE(take.enabled("1", "200"));
    EXPECT_FALSE(doublePush("200"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));

    // A first push on TAKE disarms UNDO and RESTORE, and the reverse.
    take.parent("dest=12");
    take.parent("destTally=3");
    // A source other than the 3 now on the destination, so that this take primes a new undo and
    // UNDO can be pushed again.
    take.parent("source=4");
    host.advance(10);
    ASSERT_TRUE(doublePush("100"));
    // The clicks go UNDO, TAKE, UNDO. The first arms UNDO, the second arms TAKE and disarms UNDO,
    // so the third only arms UNDO again. If the first click still counted, the third would
    // complete an undo and a third crosspoint would appear.
    ASSERT_TRUE(key("200").click("1", "button"));
    EXPECT_EQ(key("200").property("1", "button", "statesheet"), "tovTakeButtonActive");
    ASSERT_TRUE(key("100").click("1", "button"));
    EXPECT_EQ(key("200").property("1", "button", "statesheet"), "tovTakeButtonInactive");
    ASSERT_TRUE(key("200").click("1", "button"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 4 12 ',' 0"));
}

// The second take routes 3 to a destination that already has 3. Were the undo primed again from
// that, it would put back 3 and the original 7 would be lost, so the undo must still offer 7.
TEST_F(hubCommitRevertTest, TakingWhatTheDestinationHasLeavesTheUndoAlone) {
    take.parent("instance=rtr");
    take.parent("SafeMode=false");
    choose(3, 12, 7);
    ASSERT_TRUE(doublePush("100"));
    take.parent("destTally=3");
    ASSERT_TRUE(doublePush("100"));
    EXPECT_EQ(label("201"), " SRC 7 ");
    ASSERT_TRUE(doublePush("200"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 3 12 ',' 0", "RC 5 7 12 ',' 0"));
}

// SafeMode is never sent before the first pushes, which shows that a new panel starts with it on.
// A take still primes UNDO although nothing was routed, so all three keys can be tried in one run.
TEST_F(hubCommitRevertTest, SafeModeShowsEveryCrosspointAndRoutesNone) {
    take.parent("instance=rtr");
    take.parent("GlobalRestore=restore");
    choose(3, 12, 7);

    ASSERT_TRUE(doublePush("100"));
    // The key shows device, source and destination without the mask and the closing 0 of the line
    // that would be sent.
    EXPECT_EQ(keyText("100"), "RC 5 3 12");
    ASSERT_TRUE(doublePush("200"));
    EXPECT_EQ(keyText("200"), "RC 5 7 12");
    ASSERT_TRUE(doublePush("400"));
    EXPECT_EQ(keyText("400"), "RC 5 9 12");

    EXPECT_THAT(crosspoints(), IsEmpty());
    EXPECT_EQ(routed(12), 7);
    // The take and the undo are still reported.
    EXPECT_THAT(take.notifications(),
                ElementsAre("takeSource=3", "takeDest=12", "undoSource=7", "undoDest=12"));
    EXPECT_THAT(take.debug(), Contains("hubCommitRevert:  SafeMode TAKE RC 5 3 12\n"));

    // Only the exact word keeps it on.
    for (const std::string value : {"true", "TRUE", "false", ""}) {
        // The word is compared with its case: "TRUE" turns safe mode off just as "false" and the
        // empty value do. The last value leaves it off, which the routed take after the loop
        // relies on.
        SCOPED_TRACE("SafeMode=" + value);
        take.parent("SafeMode=" + value);
        EXPECT_THAT(take.parent("return=all"),
                    ::testing::HasSubstr(value == "true" ? "SafeMode=true" : "SafeMode=false"));
    }
    take.parent("dest=12");
    ASSERT_TRUE(doublePush("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));
}

// The lock works in two ways. TAKE is disabled outright, while UNDO and RESTORE still accept their
// pushes and are refused when they come to route, with a debug line. That is why their pushes are
// asserted to land although no crosspoint follows.
TEST_F(hubCommitRevertTest, HardLockStopsEveryKey) {
    take.parent("instance=rtr");
    take.parent("GlobalRestore=restore");
    take.parent("SafeMode=false");
    choose(3, 12, 7);
    ASSERT_TRUE(doublePush("100"));  // primes UNDO and RESTORE

    take.parent("hardlock=TRUE");
    EXPECT_EQ(take.parent("return=hardLock"), "hardLock=true");
    EXPECT_FALSE(take.enabled("1", "100"));
    // Naming the destination normally makes TAKE available, and this must not get round the lock.
    take.parent("dest=12");
    EXPECT_FALSE(take.enabled("1", "100"));
    EXPECT_FALSE(key("100").click("1", "button"));
    ASSERT_TRUE(doublePush("200"));
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));
    EXPECT_THAT(take.debug(), Contains("hubCommitRevert:  UNDO refused, destination 12 is hard locked\n"));

    // The lock accepts "1" as well as "true" in any case; "0" and "false" lift it. Lifting it
    // brings TAKE back without the destination being named again.
    take.parent("hardlock=0");
    EXPECT_TRUE(take.enabled("1", "100"));
    take.parent("hardlock=1");
    EXPECT_FALSE(take.enabled("1", "100"));
    take.parent("hardlock=false");
    take.parent("destTally=3");
    take.parent("source=4");
    ASSERT_TRUE(doublePush("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 4 12 ',' 0"));
}

// Under a booking a double push lands on the key but routes nothing; a hold followed by a push
// does. The three keys each need a hold of their own: the one on TAKE does not open UNDO or
// RESTORE.
TEST_F(hubCommitRevertTest, BookingLockAsksEveryKeyForAHold) {
    take.parent("instance=rtr");
    take.parent("GlobalRestore=restore");
    take.parent("SafeMode=false");
    choose(3, 12, 7);
    take.parent("VESKState=Booked");

    ASSERT_TRUE(doublePush("100"));
    EXPECT_THAT(crosspoints(), IsEmpty());
    ASSERT_TRUE(holdAndPush("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));

    ASSERT_TRUE(doublePush("200"));
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));
    ASSERT_TRUE(holdAndPush("200"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 7 12 ',' 0"));

    // Values that end the booking unlock all three keys.
    take.parent("VESKState=Cancelled");
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), Contains("RC 5 9 12 ',' 0"));
}

// A push belongs to the pair of source and destination it was made for, and so does an override
// won by a hold. Changing either number resets the key, while sending the same number again must
// not, since a panel may repeat itself between two pushes.
TEST_F(hubCommitRevertTest, ANewDestinationOrSourceNeedsPushesOfItsOwn) {
    take.parent("instance=rtr");
    take.parent("SafeMode=false");
    choose(3, 12, 7);

    // A first push for one pair does not complete a take of the next.
    ASSERT_TRUE(push("100"));
    take.parent("dest=13");
    ASSERT_TRUE(push("100"));
    take.parent("source=4");
    ASSERT_TRUE(push("100"));
    EXPECT_THAT(crosspoints(), IsEmpty());
    ASSERT_TRUE(push("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 4 13 ',' 0"));

    // Picking what is already picked changes nothing.
    ASSERT_TRUE(push("100"));
    take.parent("dest=13");
    take.parent("source=4");
    ASSERT_TRUE(push("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 4 13 ',' 0", "RC 5 4 13 ',' 0"));

    // An override won by holding the key against the booking lock is for its destination only.
    take.parent("VESKState=Booked");
    // A hold without the push that would complete it. The destination changes in between, so the
    // single push on 12 must find the booking lock in force again.
    ASSERT_TRUE(key("100").press("1", "button"));
    host.advance(1000);
    ASSERT_TRUE(key("100").release("1", "button"));
    take.parent("dest=12");
    ASSERT_TRUE(push("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 4 13 ',' 0", "RC 5 4 13 ',' 0"));
    ASSERT_TRUE(holdAndPush("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 4 13 ',' 0", "RC 5 4 13 ',' 0", "RC 5 4 12 ',' 0"));
}

// Moves from destination 12 to 13 right after a take, when the undo, the restore source and the
// panel's tally all still belong to 12. None of the three may reach 13.
TEST_F(hubCommitRevertTest, UndoAndRestoreActOnTheShownDestinationOnly) {
    take.parent("instance=rtr");
    take.parent("GlobalRestore=restore");
    take.parent("SafeMode=false");
    choose(3, 12, 7);
    ASSERT_TRUE(doublePush("100"));
    ASSERT_TRUE(take.enabled("1", "200"));

    // Another destination: the undo of destination 12 is gone, and the restore source read for
    // 12 is not routed to 13 before 13's own restore slot has answered.
    take.parent("dest=13");
    EXPECT_FALSE(take.enabled("1", "200"));
    EXPECT_FALSE(doublePush("200"));
    // RESTORE stays enabled while the slot is unread, so the pushes land and the refusal shows
    // only in the debug text.
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));
    EXPECT_THAT(take.debug(),
                Contains("hubCommitRevert:  RESTORE refused, waiting for the restore source of destination 13\n"));
    EXPECT_NE(label("401"), " SRC 9 ");
    // This is the first answer for slot 13. From here RESTORE has a source that belongs to 13, and
    // it routes 2.
    host.setSlot(restoreInfodriver, 13, "2");
    host.advance(10);
    EXPECT_EQ(label("401"), " SRC 2 ");
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 2 13 ',' 0"));

    // The tally the panel gave for 12 is no source to undo 13 with: the undo puts back what 13
    // itself had.
    ASSERT_TRUE(doublePush("100"));
    EXPECT_EQ(label("201"), " SRC 2 ");
    take.parent("source=5");
    // Now 5 replaces 3, which primes the undo afresh: it puts back 3, the source just before the
    // last take, and not the 2 from the take before that.
    ASSERT_TRUE(doublePush("100"));
    ASSERT_TRUE(doublePush("200"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 2 13 ',' 0", "RC 5 3 13 ',' 0",
                                           "RC 5 5 13 ',' 0", "RC 5 3 13 ',' 0"));
}

// Changes the restore infodriver while the destination stays at 12. The read has to be started by
// the instance alone, because no new destination arrives to trigger it.
TEST_F(hubCommitRevertTest, ANewRestoreInfodriverIsReadForTheDestinationShown) {
    take.parent("instance=rtr");
    take.parent("GlobalRestore=restore");
    take.parent("SafeMode=false");
    choose(3, 12, 7);
    ASSERT_EQ(label("401"), " SRC 9 ");
    ASSERT_TRUE(doublePush("100"));  // primes UNDO and RESTORE

    // Named alone, the new infodriver is registered and read for destination 12 at once.
    take.parent("GlobalRestore=restore2");
    host.advance(10);
    EXPECT_TRUE(host.registered(take, DeviceKind::Info, otherRestoreInfodriver, 12));
    EXPECT_EQ(label("401"), " SRC 11 ");
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 11 12 ',' 0"));

    // Its later changes reach RESTORE; the old infodriver's no longer do.
    host.setSlot(otherRestoreInfodriver, 12, "4");
    host.setSlot(restoreInfodriver, 12, "5");
    host.advance(10);
    EXPECT_EQ(label("401"), " SRC 4 ");

    // Named again, it changes nothing: RESTORE does not wait for a read.
    take.parent("GlobalRestore=restore2");
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0", "RC 5 11 12 ',' 0", "RC 5 4 12 ',' 0"));
    EXPECT_THAT(take.debug(), Not(Contains(::testing::HasSubstr("RESTORE refused"))));

    // An instance the host does not know answers nothing: RESTORE routes nothing, and says so
    // without waiting for ever.
    take.parent("GlobalRestore=nowhere");
    host.advance(10);
    ASSERT_TRUE(doublePush("400"));
    EXPECT_EQ(crosspoints().size(), 3u);
}

// The panel's children report the destination's tally in no promised order, for another
// destination, or not at all: the undo still puts back what the destination had.
TEST_F(hubCommitRevertTest, UndoPutsBackWhatTheDestinationHadWhateverThePanelReports) {
    // One order of events before a take. In panel, a line starting with "@" is carried out by the
    // loop below and the others go to the component as they stand.
    struct Case {
        std::string name;
        std::vector<std::string> panel;  // what the panel sends before the take
        std::string undo;                // the undo crosspoint expected
    };
    // In the first four cases destination 12 has source 7 throughout, so the undo must give 7 even
    // where a tally of 2 was reported. In the fifth the router itself changes to 5 before the
    // take, so 5 is right. In the last the take lands on 13, which has 2.
    const std::vector<Case> cases = {
        {"no tally", {"source=3", "dest=12"}, "RC 5 7 12 ',' 0"},
        {"tally before the destination", {"source=3", "destTally=2", "dest=12"}, "RC 5 7 12 ',' 0"},
        {"another destination's tally after the read", {"source=3", "dest=12", "@wait", "destTally=2"},
         "RC 5 7 12 ',' 0"},
        {"destination re-sent", {"source=3", "dest=12", "dest=12"}, "RC 5 7 12 ',' 0"},
        {"another panel routes meanwhile", {"source=3", "dest=12", "@route 12 5"}, "RC 5 5 12 ',' 0"},
        {"from 12 to 13", {"source=3", "dest=12", "dest=13"}, "RC 5 2 13 ',' 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host, because a take changes the crosspoints and the primed undo
        // that the next case would start from.
        TestHost own(roadSite());
        Component& t = own.create(KELM_PLUGIN_PATH, takeFolder, "TAKE");
        own.advance(200);
        t.parent("instance=rtr");
        t.parent("SafeMode=false");
        for (const std::string& line : c.panel) {
            // rfind with position 0 tests for a prefix. The numbers in the line are there for the
            // reader and are not parsed: the route set is always source 5 on destination 12, so a
            // case with other numbers needs a change here too.
            if (line.rfind("@route ", 0) == 0) {
                own.advance(10);
                own.setCrosspoint(router, 12, 5);
            } else if (line == "@wait") {
                own.advance(10);
            } else {
                t.parent(line);
            }
        }
        // Gives the polled crosspoint time to answer before the take. In cases without a tally
        // this read is the one place the undo source can come from.
        own.advance(10);
        ASSERT_TRUE(doublePushOn(t, "100"));
        own.advance(10);
        EXPECT_TRUE(t.enabled("1", "200"));
        ASSERT_TRUE(doublePushOn(t, "200"));
        const std::vector<std::string> routes = WithPrefix(t.sent(), "RC ");
        // Must stop the test when it fails, since the next line indexes the second entry.
        ASSERT_EQ(routes.size(), 2u);
        EXPECT_EQ(routes[1], c.undo);
    }
}

// A desk has no crosspoints to read, so the undo source comes from the slot that the take writes.
// In Studer mode that slot is 2000 above the output: 34 becomes 2034. An IW line reads device,
// value in quotes, slot and a closing 0.
TEST_F(hubCommitRevertTest, ADeskTakeIsUndoneFromTheOutputsSourceSlot) {
    TestHost own(roadSite());
    Component& deskTake = own.create(KELM_PLUGIN_PATH, takeFolder, "TAKE");
    own.advance(200);
    deskTake.parent("instance=desk");
    deskTake.parent("mode=infodriver");
    deskTake.parent("StuderMode=true");
    deskTake.parent("SafeMode=false");
    deskTake.parent("source=12");
    deskTake.parent("dest=34");
    own.advance(10);
    EXPECT_TRUE(own.registered(deskTake, DeviceKind::Info, desk, 2034));
    // A failed ASSERT inside the lambda leaves the lambda and not the test, so the lists compared
    // after each call are what show how far it got.
    const auto takeAndUndo = [&] {
        ASSERT_TRUE(doublePushOn(deskTake, "100"));
        own.advance(10);
        ASSERT_TRUE(doublePushOn(deskTake, "200"));
    };
    // The slot holds 6 at first, so the take writes 12 and the undo writes 6 back.
    takeAndUndo();
    EXPECT_THAT(WithPrefix(deskTake.sent(), "IW "), ElementsAre("IW 7 '12' 2034 0", "IW 7 '6' 2034 0"));

    // The output's slot keeps the source current; the next output's slot is read for its own.
    own.setSlot(desk, 2034, "9");
    own.advance(10);
    takeAndUndo();
    // Output 35 reads slot 2035, which holds 8. A 9 in the last write would mean that the source
    // of output 34 was carried over.
    deskTake.parent("dest=35");
    own.advance(10);
    takeAndUndo();
    EXPECT_THAT(WithPrefix(deskTake.sent(), "IW "),
                ElementsAre("IW 7 '12' 2034 0", "IW 7 '6' 2034 0", "IW 7 '12' 2034 0", "IW 7 '9' 2034 0",
                            "IW 7 '12' 2035 0", "IW 7 '8' 2035 0"));
}

// The hold is cut short by a hard lock, so the key is disabled halfway through it.
TEST_F(hubCommitRevertTest, AHardLockEndsAHoldOnTake) {
    take.parent("instance=rtr");
    take.parent("SafeMode=false");
    choose(3, 12, 7);
    take.parent("VESKState=Booked");

    // The screen locks the destination while the key is held; the disabled key never hears its
    // release, and the hold must not arm it for the moment the lock is lifted.
    ASSERT_TRUE(key("100").press("1", "button"));
    host.advance(300);
    take.parent("hardlock=true");
    key("100").release("1", "button");
    // 300 ms before the lock and 900 ms after it make 1200 ms, longer than the 1000 ms that win an
    // override. A hold that kept running under the lock would therefore be complete by now, and
    // the single push below would route.
    host.advance(900);
    take.parent("hardlock=false");
    ASSERT_TRUE(push("100"));
    EXPECT_THAT(crosspoints(), IsEmpty());
    ASSERT_TRUE(holdAndPush("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',' 0"));
}

TEST_F(hubCommitRevertTest, BookingStatesAndTheLockIndicator) {
    struct Case {
        std::string state;
        bool locks;
    };
    // Three exact words and the empty value leave the keys unlocked; any other state tried here
    // locks them. "past" in small letters is such a state, because the case of the word counts.
    const std::vector<Case> cases = {{"Past", false},  {"Cancelled", false}, {"Unknown", false},
                                     {"", false},      {"Booked", true},     {"Active", true},
                                     {"past", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("VESKState=" + c.state);
        // Starts each case from the unlocked state and empties the log, so the lines compared
        // belong to the state under test alone. "Past" sent twice shows that the three keys are
        // told again even when nothing changed.
        take.parent("VESKState=Past");
        take.takeSent();
        take.parent("VESKState=" + c.state);
        const std::string lock = c.locks ? "true" : "false";
        EXPECT_THAT(WithPrefix(take.takeSent(), "TP 'Lock="),
                    ElementsAre("TP 'Lock=" + lock + "' '1' '100'", "TP 'Lock=" + lock + "' '1' '200'",
                                "TP 'Lock=" + lock + "' '1' '400'"));
        host.advance(200);
    }

    // While locked the indicator pulses through shades of red; unlocked it goes back to grey.
    take.parent("VESKState=Booked");
    std::vector<std::string> shades;
    // One reading for each 100 ms tick. The level runs through a cycle of eight ticks, four going
    // down and four going up with the held ones included, so ten readings see all of it wherever
    // it starts.
    for (int tick = 0; tick < 10; ++tick) {
        host.advance(100);
        shades.push_back(take.property("1", "300", "colour.background"));
    }
    for (size_t i = 0; i < shades.size(); ++i) {
        SCOPED_TRACE(shades[i]);
        ASSERT_EQ(shades[i].size(), 7u);
        // The two hex digits after the "#" are the red part. No particular first shade is
        // expected, because the level is shared by the whole plug-in and keeps what earlier tests
        // left in it.
        const int level = std::stoi(shades[i].substr(1, 2), nullptr, 16);
        EXPECT_GE(level, 128);
        EXPECT_LE(level, 255);
        EXPECT_EQ(shades[i].substr(3), "0000");
        if (i > 0) {
            const int previous = std::stoi(shades[i - 1].substr(1, 2), nullptr, 16);
            // Equal neighbours are allowed because the level holds for one tick where it turns
            // round.
            EXPECT_TRUE(level - previous == 32 || level - previous == -32 || level == previous);
        }
    }
    // The pulse has just four levels, 159, 191, 223 and 255, so more than three different shades
    // means that all of them were seen.
    EXPECT_GT(std::set<std::string>(shades.begin(), shades.end()).size(), 3u);
    take.parent("VESKState=Past");
    host.advance(100);
    EXPECT_EQ(take.property("1", "300", "colour.background"), "#d4d0c8");
    // Once the idle colour is back the timer must stop, or it would go on firing for an indicator
    // that no longer changes.
    EXPECT_FALSE(take.timerRunning(5));
}

TEST_F(hubCommitRevertTest, DeskWriteInsteadOfACrosspoint) {
    struct Case {
        std::string mode;
        std::string studer;
        std::string expected;
    };
    // The mode is accepted as "infodriver" or "ID" in any case. Studer mode adds 2000 to the slot
    // in infodriver mode only: with "router" the destination stays 34 although StuderMode is true.
    const std::vector<Case> cases = {
        {"infodriver", "true", "IW 7 '12' 2034 0"},
        {"ID", "true", "IW 7 '12' 2034 0"},
        {"id", "false", "IW 7 '12' 34 0"},
        {"router", "true", "RC 7 12 34 ',' 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode=" + c.mode + " StuderMode=" + c.studer);
        TestHost own(roadSite());
        Component& deskTake = own.create(KELM_PLUGIN_PATH, takeFolder, "TAKE");
        own.advance(200);
        deskTake.parent("instance=desk");
        deskTake.parent("mode=" + c.mode);
        deskTake.parent("StuderMode=" + c.studer);
        deskTake.parent("SafeMode=false");
        deskTake.parent("source=12");
        deskTake.parent("dest=34");
        own.advance(10);
        Component& takeKey = deskTake.child("100");
        ASSERT_TRUE(takeKey.click("1", "button") && takeKey.click("1", "button"));
        EXPECT_THAT(deskTake.sent(), Contains(c.expected));
        EXPECT_THAT(deskTake.notifications(), ElementsAre("takeSource=12", "takeDest=34"));
    }
}

// A mask set for one crosspoint serves the next one and then gives way to the default, so two
// takes in a row go out with V1A1 and then V. Command names are matched without regard to case.
TEST_F(hubCommitRevertTest, MasksAreUsedOnceThenTheDefault) {
    take.parent("instance=rtr");
    take.parent("GlobalRestore=restore");
    take.parent("SafeMode=false");
    take.parent("defaultTakeMask=V");
    take.parent("DEFAULTUNDOMASK=A1");
    choose(3, 12, 7);
    take.parent("takemask=V1A1");
    EXPECT_EQ(take.parent("return=takeMask"), "takeMask=V1A1");
    ASSERT_TRUE(doublePush("100"));
    ASSERT_TRUE(doublePush("100"));
    take.parent("undoMask=Z");
    // Takes back the Z before it is used, so the undo goes out with the default A1. RESTORE
    // follows the undo mask too, which is why its line also carries A1.
    take.parent("undoMask=_Default");
    ASSERT_TRUE(doublePush("200"));
    ASSERT_TRUE(doublePush("400"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 5 3 12 ',V1A1' 0", "RC 5 3 12 ',V' 0", "RC 5 7 12 ',A1' 0",
                                           "RC 5 9 12 ',A1' 0"));
    // The answer repeats the name as it was asked for, here in small letters, and shows that the
    // mask went back to its default after use.
    EXPECT_EQ(take.parent("return=takemask"), "takemask=V");
    EXPECT_EQ(take.parent("return=defaultUndoMask"), "defaultUndoMask=A1");
    EXPECT_THAT(take.debug(), Contains("hubCommitRevert:  Resetting Take Mask to V \n"));
}

// A device number counts only while none is known: 9 is kept and the 6 after it is ignored. An
// instance replaces it with its own device, 5, and a later device=6 does not change that either.
TEST_F(hubCommitRevertTest, DeviceComesFromTheInstance) {
    take.parent("device=9");
    take.parent("device=6");
    take.parent("SafeMode=false");
    choose(3, 12, 7);
    ASSERT_TRUE(doublePush("100"));
    take.parent("instance=rtr");
    take.parent("device=6");
    take.parent("dest=13");
    host.advance(10);
    ASSERT_TRUE(doublePush("100"));
    EXPECT_THAT(crosspoints(), ElementsAre("RC 9 3 12 ',' 0", "RC 5 3 13 ',' 0"));
}

TEST_F(hubCommitRevertTest, LockTypeIndicator) {
    EXPECT_FALSE(take.visible("1", "500"));
    take.parent("LockType=C/F");
    EXPECT_TRUE(take.visible("1", "500"));
    EXPECT_EQ(take.property("1", "500", "text"), "C/F|Locked");
    EXPECT_EQ(take.property("1", "500", "statesheet"), "Q7RtrFormat_Audio_Lock");
    take.parent("LockType=Fader");
    EXPECT_EQ(take.property("1", "500", "text"), "Fader|Locked");
    take.takeSent();
    take.parent("LockType=Other");
    // An unknown lock type is dropped without a message, so the indicator keeps the Fader text it
    // had.
    EXPECT_THAT(take.takeSent(), IsEmpty());
    take.parent("LockType=");
    EXPECT_FALSE(take.visible("1", "500"));
    EXPECT_EQ(take.property("1", "500", "statesheet"), "Q7RtrFormat_Audio_Unlock");
    EXPECT_EQ(take.property("1", "500", "text"), "");
}

// Styles arrive after the layout is up and must be put on the existing controls. Showing the
// layout again would replace the keys and lose their lock and text.
TEST_F(hubCommitRevertTest, StyleChangesKeepTheLayoutAndItsKeys) {
    take.parent("instance=rtr");
    take.parent("SafeMode=false");
    take.parent("VESKState=Booked");
    take.parent("LabelText=SRC 3");
    choose(3, 12, 7);
    take.parent("srcStyle=srcLook");
    take.parent("destStyle=destLook");
    take.parent("backgroundStyle=panelLook");
    host.advance(10);

    EXPECT_EQ(WithPrefix(take.sent(), "PS ").size(), 2u);  // its first layout, then the default
    EXPECT_EQ(take.property("1", "201", "statesheet"), "srcLook");
    EXPECT_EQ(take.property("1", "402", "statesheet"), "destLook");
    EXPECT_EQ(take.property("1", "background", "stylesheet"), "panelLook");
    EXPECT_TRUE(take.enabled("1", "100"));
    EXPECT_EQ(keyText("100"), "Take|SRC 3");
    // The keys are the same ones, still locked.
    ASSERT_TRUE(doublePush("100"));
    EXPECT_THAT(crosspoints(), IsEmpty());
}

// Uses its own site, since it needs a second layout to change to. That layout has the same control
// ids as the default, so names, styles and the lock can be checked on both.
TEST(hubCommitRevertLayoutTest, ANewLayoutGetsTheLockNamesAndStyles) {
    Site site = SiteBuilder()
                    .router(router, 16, 16)
                    .instance("rtr", router)
                    .layout(std::string(takeFolder) + "/layouts/compact.kelm_ui",
                            "component 100 keyTwinPressLatch\n"
                            "component 200 keyTwinPressLatch disabled\n"
                            "component 400 keyTwinPressLatch\n"
                            "label 101\nlabel 102\nlabel 201\nlabel 202\nlabel 401\nlabel 402\n"
                            "label 300\nlabel 500\ncontrol background\n")
                    .build();
    TestHost host(site);
    Component& take = host.create(KELM_PLUGIN_PATH, takeFolder, "TAKE");
    take.parent("instance=rtr");
    take.parent("SafeMode=false");
    // Sent before any time has passed, while the first layout is still up, so these values have to
    // be kept and applied again once the default layout replaces it.
    take.parent("source=3");
    take.parent("dest=12");
    take.parent("srcStyle=srcLook");
    take.parent("VESKState=Booked");
    host.advance(200);

    // What arrived before the default layout replaced the first one holds on the default's
    // controls and keys.
    EXPECT_EQ(take.property("1", "101", "text"), " SRC 3 ");
    EXPECT_EQ(take.property("1", "201", "statesheet"), "srcLook");
    take.parent("dest=12");
    Component& defaultKey = take.child("100");
    // Two clicks without a hold: they land, but a key that knows of the booking must route
    // nothing.
    ASSERT_TRUE(defaultKey.click("1", "button") && defaultKey.click("1", "button"));
    EXPECT_THAT(WithPrefix(take.sent(), "RC "), IsEmpty());

    take.takeSent();
    take.parent("layout=compact");
    EXPECT_TRUE(InOrder(take.takeSent(), {"PD '1'", "PS '1' '" + std::string(takeFolder) + "/layouts/compact.kelm_ui'"}));
    // Naming the layout already shown sends nothing, since showing it again would throw away the
    // keys and their state.
    take.parent("layout=compact");
    EXPECT_THAT(take.takeSent(), IsEmpty());
    host.advance(10);
    EXPECT_EQ(take.property("1", "101", "text"), " SRC 3 ");
    EXPECT_EQ(take.property("1", "101", "statesheet"), "srcLook");
    EXPECT_FALSE(take.visible("1", "500"));

    take.parent("dest=12");
    // Looked up again because the compact layout brought its own keys. They were created after the
    // booking was announced, so they block the take only if the lock was passed on to them.
    Component& key = take.child("100");
    ASSERT_TRUE(key.click("1", "button") && key.click("1", "button"));
    EXPECT_THAT(WithPrefix(take.sent(), "RC "), IsEmpty());

    EXPECT_THAT(take.parent("return=all"), ::testing::StartsWith("layout=compact\ndefaultTakeMask="));
}

// The replies are compared as whole strings, so the order of the lines is part of what the panel
// is promised.
TEST_F(hubCommitRevertTest, AnswersThePanel) {
    EXPECT_EQ(take.parent("return=all"),
              "layout=\nlayout.default.kelm_ui=false\nlayout.p1.kelm_ui=false\n"
              "defaultTakeMask=\ndefaultUndoMask=\nbackgroundStyle=\nsrcStyle=\ndestStyle=\n"
              "SafeMode=true\nGlobalRestore=\nStuderMode=false");
    take.parent("GlobalRestore=restore");
    take.parent("StuderMode=true");
    // Any accepted spelling of the mode is reported as "ID". The line is missing from the reply of
    // a new panel above and appears once infodriver mode is set.
    take.parent("mode=Infodriver");
    take.parent("defaultTakeMask=V");
    EXPECT_THAT(take.parent("return=all"),
                ::testing::EndsWith("defaultTakeMask=V\ndefaultUndoMask=\nbackgroundStyle=\nsrcStyle=\n"
                                    "destStyle=\nSafeMode=true\nGlobalRestore=restore\nStuderMode=true\nmode=ID"));
    EXPECT_EQ(take.parent("return=source"), "");
    EXPECT_EQ(take.parent("_events"), "takeSource=*\ntakeDest=*\nundoSource=*\nundoDest=*");
    EXPECT_EQ(take.parent("_commands"),
              "source=[value]\ndest=[value]\ndestTally=[value]\ndestWithTally=[value]\nVESKState=[value]\n"
              "defaultTakeMask=[value]\ndefaultUndoMask=[value]\ntakeMask=[value]\ntakeMask=_default\n"
              "undoMask=[value]\nundoMask=_default\nhardLock=[value]\nhardLock=true\nhardLock=false");
    // Empties the log so that the last check sees what these two commands send, and nothing from
    // the settings above.
    take.takeSent();
    EXPECT_EQ(take.parent("destWithTally=3"), "");
    EXPECT_EQ(take.parent("nonsense"), "");
    EXPECT_THAT(take.takeSent(), IsEmpty());
}

}  // namespace
