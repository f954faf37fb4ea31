// The audio destination strip as an audio panel drives it: instances, the fader database, the
// destination; then queue, lock and fader revertives. Its take control is the real take/undo
// component with its real keys.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/mcrRouter/hubXptSoundOutHealth";

const int router = 5;
const int queue1 = 40;
const int queue2 = 41;
const int lock1 = 44;
const int lock2 = 45;
const int faderNames = 80;
const int faderDatabase = 7;
const int faderGpis = 90;
const int faderSlots = 91;

Site stripSite() {
    return SiteBuilder()
        .router(router, 16, 900)
        .instance("rtr", router)
        .instance("cfq1", queue1)
        .instance("cfq2", queue2)
        .instance("lock1", lock1)
        .instance("lock2", lock2)
        .instance("faders", faderNames)
        .name(faderNames, faderDatabase, 12, "G,90,3")
        .name(faderNames, faderDatabase, 13, "I,91,5")
        .name(faderNames, faderDatabase, 14, "S,91,6")
        .name(faderNames, faderDatabase, 15, "G,0,3")
        .name(faderNames, faderDatabase, 16, "X,91,8")
        .name(faderNames, faderDatabase, 5000, "S,91,7")
        .info(queue1, 12, "7,9")
        .info(lock1, 12, "0")
        .info(lock1, 13, "2")
        .info(queue2, 904, "3")
        .info(lock2, 904, "1")
        .build();
}

class SoundOutHealthTest : public ::testing::Test {
protected:
    SoundOutHealthTest() : host(stripSite()), strip(host.create(KELM_PLUGIN_PATH, folder, "STRIP")) {
        for (const char* p : {"instance=rtr", "CFQinstance1=cfq1", "CFQinstance2=cfq2", "lockinstance1=lock1",
                              "lockinstance2=lock2", "faderopeninstance=faders", "faderopendb=7"}) {
            strip.parent(p);
        }
        host.advance(200);
    }

    void chooseDest(int dest) {
        strip.parent("dest=" + std::to_string(dest));
        host.advance(50);
    }
    std::string prop(const char* control, const char* name) const { return strip.property("1", control, name); }
    void expectLock(const char* letter, const char* colour) const {
        EXPECT_EQ(prop("LOCK", "text"), letter);
        EXPECT_EQ(prop("LOCK", "colour.background"), colour);
        EXPECT_EQ(prop("CF_DEST", "colour.background"), colour);
    }
    std::vector<std::string> lockTypes() const { return strip.notifications(); }
    std::vector<std::string> lockTypesSince(size_t before) const {
        const std::vector<std::string> all = lockTypes();
        return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
    }

    TestHost host;
    Component& strip;
};

TEST_F(SoundOutHealthTest, ShowsQueueTopAndLockAndTellsTheLockType) {
    EXPECT_EQ(strip.panelFile("1"), "components/mcrRouter/hubXptSoundOutHealth/layouts/hubXptSoundOutHealth.kelm_ui");
    ASSERT_TRUE(strip.child("TAKE").alive());
    strip.takeSent();
    chooseDest(12);
    EXPECT_TRUE(InOrder(strip.takeSent(), {"IR 40 12 12", "IP 40 12 12", "IR 44 12 12", "IP 44 12 12",
                                           "RN 80 7 12", "GR 90 3 3", "GP 90 3 3"}));
    EXPECT_EQ(prop("Q_TOP", "text"), "DST 7");
    expectLock("", "white");
    // Both the lock's and the fader's first revertive show the strip, each telling the type.
    EXPECT_THAT(lockTypes(), ElementsAre("LockType=", "LockType="));

    const struct {
        const char* lock;
        const char* letter;
        const char* colour;
        const char* event;  // null: none
    } locks[] = {
        {"1", "M", "red", nullptr},  // an M lock has no lock type
        {"2", "C", "red", "LockType=C/F"},
        {"3", "C", "red", nullptr},  // a fader lock from the lock writer: display unchanged
        {"1", "M", "red", "LockType="},  // the C/F type told before is withdrawn
        {"0", "", "white", "LockType="},
    };
    for (const auto& l : locks) {
        SCOPED_TRACE(l.lock);
        const size_t before = lockTypes().size();
        host.setSlot(lock1, 12, l.lock);
        host.runUntilIdle();
        expectLock(l.letter, l.colour);
        const std::vector<std::string> events = lockTypesSince(before);
        if (l.event) {
            EXPECT_THAT(events, ElementsAre(l.event));
        } else {
            EXPECT_THAT(events, IsEmpty());
        }
    }

    host.setSlot(queue1, 12, "");
    host.runUntilIdle();
    EXPECT_EQ(prop("Q_TOP", "text"), "");
}

TEST_F(SoundOutHealthTest, AnOpenFaderLocksOverTheCleanFeedLockAndLocksTheTake) {
    chooseDest(12);
    host.setSlot(lock1, 12, "2");
    host.runUntilIdle();
    Component& take = strip.child("TAKE");
    take.takeSent();

    host.setGpi(faderGpis, 3, 1);
    host.runUntilIdle();
    expectLock("F", "red");
    EXPECT_EQ(lockTypes().back(), "LockType=Fader");
    EXPECT_THAT(strip.sent(), Contains("TP 'VESKState=Active' '1' 'TAKE'"));
    EXPECT_THAT(take.takeSent(), Contains("TP 'Lock=true' '1' '100'"));

    host.setGpi(faderGpis, 3, 0);
    host.runUntilIdle();
    expectLock("C", "red");
    EXPECT_EQ(lockTypes().back(), "LockType=C/F");
    // The take stays marked after the fader closes.
    EXPECT_THAT(WithPrefix(strip.sent(), "TP 'VESKState="), ElementsAre("TP 'VESKState=Active' '1' 'TAKE'"));
    EXPECT_THAT(WithPrefix(take.takeSent(), "TP 'Lock="), IsEmpty());
}

TEST_F(SoundOutHealthTest, ReadsEachKindOfFaderSource) {
    const struct {
        int dest;
        const char* text;  // the fader slot's text (infodriver sources)
        bool open;
    } cases[] = {
        {13, "1,1,1", true},
        {13, "1,1", false},
        {13, "1,1,1,1", false},
        {13, "1", false},
        {14, "1", true},
        {14, "1,1,1", false},
        {14, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dest) + " " + c.text);
        chooseDest(c.dest);
        const int slot = c.dest == 13 ? 5 : 6;
        EXPECT_TRUE(host.registered(strip, DeviceKind::Info, faderSlots, slot));
        host.setSlot(faderSlots, slot, c.text);
        host.runUntilIdle();
        EXPECT_EQ(prop("LOCK", "text") == "F", c.open);
        host.setSlot(faderSlots, slot, "");
        host.runUntilIdle();
    }

    // A GPI record without a device, and an unknown type, are no fader source: the faders of
    // the destinations before (still registered) no longer count either.
    for (int dest : {15, 16}) {
        SCOPED_TRACE(dest);
        chooseDest(12);
        chooseDest(14);
        strip.takeSent();
        chooseDest(dest);
        const std::vector<std::string> sent = strip.takeSent();
        EXPECT_THAT(WithPrefix(sent, "GR "), IsEmpty());
        EXPECT_THAT(WithPrefix(sent, "IR 91 "), IsEmpty());
        host.setGpi(faderGpis, 3, 1);
        host.setSlot(faderSlots, 6, "1");
        host.runUntilIdle();
        EXPECT_NE(prop("LOCK", "text"), "F");
        host.setGpi(faderGpis, 3, 0);
        host.setSlot(faderSlots, 6, "");
        host.runUntilIdle();
    }
}

TEST_F(SoundOutHealthTest, ANewDestinationStartsFromItsOwnState) {
    chooseDest(12);
    host.setGpi(faderGpis, 3, 1);
    host.runUntilIdle();
    ASSERT_EQ(prop("LOCK", "text"), "F");

    // The next destination's fader is closed: the old fader's type is withdrawn and its C/F
    // lock shows, not the old fader.
    const size_t before = lockTypes().size();
    chooseDest(13);
    expectLock("C", "red");
    const std::vector<std::string> told = lockTypesSince(before);
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.front(), "LockType=");
    EXPECT_THAT(std::vector<std::string>(told.begin() + 1, told.end()), Each(Eq("LockType=C/F")));

    // Past 4096 on the second devices.
    strip.takeSent();
    chooseDest(5000);
    EXPECT_TRUE(InOrder(strip.takeSent(), {"IR 41 904 904", "IR 45 904 904", "IR 91 7 7"}));
    EXPECT_EQ(prop("Q_TOP", "text"), "DST 3");
    expectLock("M", "red");

    // No destination: the strip is cleared and the last destination's slots given up.
    strip.takeSent();
    chooseDest(0);
    const std::vector<std::string> cleared = strip.takeSent();
    EXPECT_TRUE(InOrder(cleared, {"IU 41", "IU 45", "TP 'text=' '1' 'LOCK'"}));
    EXPECT_EQ(prop("Q_TOP", "text"), "");
    expectLock("", "white");
    EXPECT_FALSE(host.registered(strip, DeviceKind::Info, queue2, 904));
    chooseDest(8193);
    EXPECT_THAT(WithPrefix(strip.takeSent(), "IR 4"), IsEmpty());
}

TEST_F(SoundOutHealthTest, NothingOfThePreviousDestinationStaysShown) {
    // Destination 15 has no fader, and its lock slot holds a value the strip does not show.
    host.setSlot(lock1, 15, "3");
    for (const char* oldLock : {"fader", "M"}) {
        SCOPED_TRACE(oldLock);
        chooseDest(12);
        if (std::string(oldLock) == "fader") {
            host.setGpi(faderGpis, 3, 1);
        } else {
            host.setSlot(lock1, 12, "1");
        }
        host.runUntilIdle();
        ASSERT_EQ(prop("LOCK", "colour.background"), "red");
        const size_t before = lockTypes().size();

        chooseDest(15);
        expectLock("", "white");
        EXPECT_EQ(prop("Q_TOP", "text"), "");
        // The parent's take no longer holds the old destination's fader lock type.
        if (std::string(oldLock) == "fader") {
            EXPECT_THAT(lockTypesSince(before), ElementsAre("LockType="));
        }
        host.setGpi(faderGpis, 3, 0);
        host.setSlot(lock1, 12, "0");
        host.runUntilIdle();
    }
}

// A screen re-sends the destination shown (or changes its mind before the strip is set up): the
// strip reads it again but shows and tells nothing in between that would unlock the take.
TEST_F(SoundOutHealthTest, TheSameDestinationAgainKeepsItsLockShownAndTold) {
    chooseDest(12);
    host.setGpi(faderGpis, 3, 1);
    host.runUntilIdle();
    ASSERT_EQ(lockTypes().back(), "LockType=Fader");
    for (const std::vector<int>& dests : {std::vector<int>{12}, std::vector<int>{13, 12}}) {
        SCOPED_TRACE(dests.size());
        const size_t before = lockTypes().size();
        strip.takeSent();
        for (int dest : dests) {
            strip.parent("dest=" + std::to_string(dest));
        }
        host.advance(50);
        const std::vector<std::string> sent = strip.takeSent();
        EXPECT_THAT(sent, Contains("GP 90 3 3"));
        EXPECT_THAT(sent, Not(Contains("TP 'text=' '1' 'LOCK'")));
        EXPECT_THAT(lockTypesSince(before), Each(Eq("LockType=Fader")));
        expectLock("F", "red");
    }
}

TEST_F(SoundOutHealthTest, AnswersItsQueries) {
    chooseDest(12);
    strip.parent("instance=other");  // not listed in its settings
    EXPECT_EQ(strip.parent("return=all"),
              "dest=12\nCFQinstance1=cfq1\nCFQinstance2=cfq2\nlockinstance1=lock1\nlockinstance2=lock2\n"
              "faderopeninstance=faders\nfaderopendb=7");
    EXPECT_EQ(strip.parent("return=dest"), "");
    EXPECT_EQ(strip.parent("_events"), "notify=*");
    EXPECT_EQ(strip.parent("_commands"), "");
}

}  // namespace
