// The double-push key driven as the host drives it: operator presses and releases on its
// "button", parent commands, and host timers in virtual time.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace panel_host;
using panel_host::testing::TestHost;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class keyTwinPressLatchTest : public ::testing::Test {
protected:
    keyTwinPressLatchTest()
        : host(SiteBuilder().build()), key(host.create(KELM_PLUGIN_PATH, "components/keyTwinPressLatch", "key")) {}

    void press() { ASSERT_TRUE(key.press("1", "button")); }
    void release() { ASSERT_TRUE(key.release("1", "button")); }
    void click() { ASSERT_TRUE(key.click("1", "button")); }
    // The "return=all" answer, a line each.
    std::vector<std::string> settings() {
        std::vector<std::string> lines;
        std::stringstream answer(key.parent("return=all"));
        for (std::string line; std::getline(answer, line);) lines.push_back(line);
        return lines;
    }
    std::string statesheet() const { return key.property("1", "button", "statesheet"); }
    bool fired() const {
        const auto events = key.notifications();
        return std::find(events.begin(), events.end(), "button=pressed") != events.end();
    }

    TestHost host;
    Component& key;
};

TEST_F(keyTwinPressLatchTest, ShowsItsLayoutAndFiresOnTwoPressesWithinTheWindow) {
    EXPECT_THAT(key.panelFile("1"), ::testing::HasSubstr("p1.kelm_ui"));
    click();
    EXPECT_EQ(statesheet(), "tovTakeButtonActive");
    host.advance(1900);
    click();
    EXPECT_THAT(key.notifications(), ElementsAre("reset=reset", "reset=reset", "button=pressed"));
    EXPECT_EQ(statesheet(), "tovTakeButtonInactive");
    EXPECT_FALSE(key.timerRunning(2));
}

TEST_F(keyTwinPressLatchTest, PressesFurtherApartThanTheWindowNeverFire) {
    click();
    host.advance(3000);
    EXPECT_EQ(statesheet(), "tovTakeButtonInactive");
    click();
    EXPECT_THAT(key.notifications(), ElementsAre("reset=reset", "reset=reset"));
    // The second press armed the key anew: a third press inside the window fires.
    click();
    EXPECT_TRUE(fired());
}

TEST_F(keyTwinPressLatchTest, LockedKeyFiresOnlyAfterTheHoldTime) {
    key.parent("Lock=true");

    // A plain double push, and a press let go before the hold time, do nothing.
    click();
    click();
    press();
    host.advance(900);
    release();
    host.advance(3000);
    EXPECT_FALSE(fired());
    EXPECT_EQ(statesheet(), "tovTakeButtonInactive");

    // Held for the hold time: the key lights, the release is ignored, one more press fires.
    press();
    host.advance(1000);
    EXPECT_EQ(statesheet(), "tovTakeButtonActive");
    release();
    host.advance(1500);
    click();
    EXPECT_TRUE(fired());
    EXPECT_EQ(statesheet(), "tovTakeButtonInactive");

    // The override was for one push only: the key is locked again.
    click();
    click();
    auto events = key.notifications();
    EXPECT_EQ(std::count(events.begin(), events.end(), "button=pressed"), 1);
}

TEST_F(keyTwinPressLatchTest, HoldOverrideLapsesWithTheWindow) {
    key.parent("Lock=1");
    press();
    host.advance(1000);
    release();
    host.advance(2000);
    EXPECT_EQ(statesheet(), "tovTakeButtonInactive");
    click();
    EXPECT_FALSE(fired());
}

TEST_F(keyTwinPressLatchTest, AHoldCutShortByAnUnlockArmsNothing) {
    // The parent unlocks the key half-way through the hold; the operator lets go before the
    // hold time, or keeps holding past it. Either way the hold was cut short: the key is a
    // plain unlocked key again, and it takes a double push.
    for (const bool letGoEarly : {true, false}) {
        SCOPED_TRACE(letGoEarly ? "let go before the hold time" : "held past the hold time");
        TestHost own(SiteBuilder().build());
        Component& k = own.create(KELM_PLUGIN_PATH, "components/keyTwinPressLatch", "key");
        k.parent("Lock=true");
        ASSERT_TRUE(k.press("1", "button"));
        own.advance(500);
        k.parent("Lock=false");
        if (letGoEarly) {
            ASSERT_TRUE(k.release("1", "button"));
        }
        own.advance(1000);
        if (!letGoEarly) {
            ASSERT_TRUE(k.release("1", "button"));
        }
        EXPECT_FALSE(k.timerRunning(3));
        EXPECT_EQ(k.property("1", "button", "statesheet"), "tovTakeButtonInactive");

        ASSERT_TRUE(k.click("1", "button"));
        auto events = k.notifications();
        EXPECT_EQ(std::count(events.begin(), events.end(), "button=pressed"), 0);
        ASSERT_TRUE(k.click("1", "button"));
        events = k.notifications();
        EXPECT_EQ(std::count(events.begin(), events.end(), "button=pressed"), 1);
    }
}

TEST_F(keyTwinPressLatchTest, LockValues) {
    struct Case {
        std::string before;  // Lock value put first
        std::string value;
        bool locked;
    };
    const std::vector<Case> cases = {
        {"false", "true", true},      {"false", "TRUE", true},  {"false", "Locked", true},
        {"false", "1", true},         {"true", "false", false}, {"true", "Unlocked", false},
        {"true", "0", false},         {"true", "maybe", true},  {"false", "maybe", false},
        {"true", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Lock=" + c.before + " then Lock=" + c.value);
        TestHost own(SiteBuilder().build());
        Component& k = own.create(KELM_PLUGIN_PATH, "components/keyTwinPressLatch", "key");
        k.parent("Lock=" + c.before);
        k.parent("Lock=" + c.value);
        k.click("1", "button");
        k.click("1", "button");
        const auto events = k.notifications();
        const bool firedOnDoublePush =
            std::find(events.begin(), events.end(), "button=pressed") != events.end();
        EXPECT_EQ(firedOnDoublePush, !c.locked);
    }
}

TEST_F(keyTwinPressLatchTest, DelaysInSecondsOrMilliseconds) {
    struct Case {
        std::string param;
        std::string value;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"doublePushDelay", "3", "doublePushDelay=3000"},
        {"doublePushDelay", "250", "doublePushDelay=250"},
        {"holdDelay", "2", "holdDelay=2000"},
        {"holdDelay", "1500", "holdDelay=1500"},
        {"doublePushDelay", "0", "doublePushDelay=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param + "=" + c.value);
        key.parent(c.param + "=" + c.value);
        EXPECT_THAT(settings(), Contains(c.stored));
    }

    key.parent("doublePushDelay=3");
    click();
    host.advance(2900);
    click();
    EXPECT_TRUE(fired());
}

TEST_F(keyTwinPressLatchTest, ADelayOfNoTimeStillEndsTheWindow) {
    // "ET 2" with no period would stop the window instead of starting it and leave the key
    // armed for good; the key arms with its default window instead.
    for (const std::string value : {"0", "-5", "nonsense"}) {
        SCOPED_TRACE(value);
        TestHost own(SiteBuilder().build());
        Component& k = own.create(KELM_PLUGIN_PATH, "components/keyTwinPressLatch", "key");
        k.parent("doublePushDelay=" + value);
        k.parent("holdDelay=" + value);
        k.takeSent();
        k.click("1", "button");
        EXPECT_THAT(k.takeSent(), Contains("ET 2 2000"));
        own.advance(2000);
        EXPECT_FALSE(k.timerRunning(2));
        k.click("1", "button");
        const auto events = k.notifications();
        EXPECT_EQ(std::find(events.begin(), events.end(), "button=pressed"), events.end());

        // The hold of a locked key likewise runs on its default.
        k.parent("Lock=true");
        k.takeSent();
        k.press("1", "button");
        EXPECT_THAT(k.takeSent(), Contains("ET 3 1000"));
    }
}

TEST_F(keyTwinPressLatchTest, ResetFromTheParentDisarms) {
    click();
    key.takeSent();
    key.parent("reset=reset");
    EXPECT_THAT(key.takeSent(), ElementsAre("ET 3", "ET 2", "TP 'statesheet=tovTakeButtonInactive' '1' 'button'"));
    click();
    EXPECT_FALSE(fired());

    // A reset also ends a completed hold.
    key.parent("Lock=true");
    key.parent("reset=reset");
    press();
    host.advance(1000);
    release();
    key.parent("reset=reset");
    click();
    EXPECT_FALSE(fired());
}

TEST_F(keyTwinPressLatchTest, LooksAndTextFromTheParent) {
    key.parent("text=Take|SRC 3");
    key.parent("stylesheet=bigKey");
    key.parent("activeStatesheet=lit");
    key.parent("inactiveStatesheet=dim");
    EXPECT_EQ(key.property("1", "button", "text"), "Take|SRC 3");
    EXPECT_EQ(key.property("1", "button", "stylesheet"), "bigKey");
    EXPECT_EQ(statesheet(), "dim");
    click();
    EXPECT_EQ(statesheet(), "lit");
    key.parent("statesheet=flash");
    EXPECT_EQ(statesheet(), "flash");

    EXPECT_EQ(key.parent("return=all"),
              "stylesheet=bigKey\nactiveStatesheet=lit\ninactiveStatesheet=dim\ntext=Take|SRC 3\n"
              "doublePushDelay=2000\nholdDelay=1000");
    EXPECT_EQ(key.parent("return=text"), "text=Take|SRC 3");
    EXPECT_EQ(key.parent("return=holdDelay"), "");
    EXPECT_EQ(key.parent("_events"), "reset=reset\nnotify=pressed");
    EXPECT_EQ(key.parent("_commands"), "text=[value]\nLock=[value]\nreset=reset\nstatesheet=[value]");
    EXPECT_EQ(key.parent("noSuchCommand=1"), "");
}

TEST_F(keyTwinPressLatchTest, IgnoresEventsItDoesNotKnow) {
    key.takeSent();
    EXPECT_TRUE(key.event("1", "button", "button=clicked"));
    EXPECT_TRUE(key.event("1", "button", "selection=3"));
    EXPECT_THAT(key.takeSent(), IsEmpty());
    EXPECT_THAT(key.notifications(), IsEmpty());
    // A revertive or stray timer changes nothing either.
    key.timer(7);
    EXPECT_THAT(key.takeSent(), ElementsAre("ET 7"));
}

}  // namespace
