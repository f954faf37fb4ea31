/*
 * Checks, without a window or real time, how ScreenActivity moves between the control page and the
 * picture and when it shows or hides the pointer. The fakes stand in for the screen and both
 * timers: ScreenActivity drives them, and the tests read or preset their public fields. No fake
 * timer fires by itself, so a test calls the timer handler directly. The fixture has already
 * called Start, so its tests begin with the inactivity timer running.
 */
#include "ScreenActivity.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace
{

class FakeTimer : public ActivityTimer
{
public:
    bool IsRunning() const override { return running; }
    void StartOnce(int milliseconds) override
    {
        running = true;
        period = milliseconds;
        // Counts a start even while running, so a needless restart shows up in the tests.
        ++starts;
    }
    void Stop() override { running = false; }
    bool running = false;
    int period = 0;
    int starts = 0;
};

class FakeScreen : public ActivityScreen
{
public:
    int GetPage() const override { return page; }
    void ShowPage(int p) override { page = p; }
    void SetPointerVisible(bool visible) override { pointerVisible = visible; }
    int page = 0;
    bool pointerVisible = true;
};

class ScreenActivityTest : public ::testing::Test
{
protected:
    ScreenActivityTest() { activity.Start(); }
    FakeScreen screen;
    FakeTimer cursor;
    FakeTimer inactivity;
    // Declared last because it is built from the three fakes, which must exist first and outlive
    // it.
    ScreenActivity activity{screen, cursor, inactivity};
};

TEST_F(ScreenActivityTest, PointerShowsOnAMoveAndHidesWhenTheCursorTimerFires)
{
    // The fake starts with the pointer visible, so it is hidden here to prove that Wake shows it.
    screen.pointerVisible = false;
    activity.Wake(true);
    EXPECT_TRUE(screen.pointerVisible);
    EXPECT_TRUE(cursor.running);
    EXPECT_EQ(cursor.period, 1000);
    activity.Wake(true);  // while it runs it is not restarted
    EXPECT_EQ(cursor.starts, 1);
    // Imitates a one-shot timer that has run out before its handler is called.
    cursor.running = false;
    activity.OnCursorTimer();
    EXPECT_FALSE(screen.pointerVisible);
}

TEST_F(ScreenActivityTest, RightClickKeepsThePointerAndRestartsInactivity)
{
    screen.pointerVisible = false;
    activity.Wake(false);
    EXPECT_TRUE(screen.pointerVisible);
    EXPECT_FALSE(cursor.running);
    EXPECT_TRUE(inactivity.running);
    EXPECT_EQ(inactivity.period, 240000);
    // One start came from the fixture's Start, the second from this Wake.
    EXPECT_EQ(inactivity.starts, 2);
}

struct InactivityCase
{
    int page;
    bool pictureLoaded;
    bool idle;
    int pageAfter;
};

// Names the case in test output.
std::ostream& operator<<(std::ostream& os, const InactivityCase& c)
{
    return os << "page " << c.page << (c.pictureLoaded ? ", picture" : ", no picture") << (c.idle ? ", idle" : ", busy");
}

class InactivityTable : public ScreenActivityTest, public ::testing::WithParamInterface<InactivityCase>
{
};

TEST_P(InactivityTable, PictureOnlyWhenLoadedIdleAndDefined)
{
    screen.page = GetParam().page;
    activity.OnInactivityTimer(GetParam().pictureLoaded, GetParam().idle);
    EXPECT_EQ(screen.page, GetParam().pageAfter);
    // A switch to the picture must also arm the swallowing of the next wake; a page left as it was
    // must not.
    EXPECT_EQ(activity.SwallowNextWake(), GetParam().pageAfter == ScreenActivity::PICTURE_PAGE);
}

INSTANTIATE_TEST_SUITE_P(Cases, InactivityTable,
                         ::testing::Values(InactivityCase{0, true, true, 1}, InactivityCase{0, false, true, 0},
                                           InactivityCase{0, true, false, 0}, InactivityCase{2, true, true, 2}),
                         [](const auto& info) {
                             // The page is tested first: the page 2 case also has a picture and is
                             // idle, so it would otherwise get the name IdleWithPicture twice, and
                             // test names must be unique.
                             const InactivityCase& c = info.param;
                             return std::string(c.page == 2 ? "NotDefinedPage" : !c.pictureLoaded ? "NoPicture"
                                                : !c.idle ? "ActionOnOffer" : "IdleWithPicture");
                         });

TEST_F(ScreenActivityTest, TheFirstWakeOnThePictureIsSwallowedTheSecondReturns)
{
    activity.OnInactivityTimer(true, true);
    ASSERT_EQ(screen.page, ScreenActivity::PICTURE_PAGE);
    activity.Wake(true);
    EXPECT_EQ(screen.page, ScreenActivity::PICTURE_PAGE);
    activity.Wake(true);
    EXPECT_EQ(screen.page, ScreenActivity::CONTROL_PAGE);
    // Showing page 0 may itself produce a wake: that one is swallowed too.
    EXPECT_TRUE(activity.SwallowNextWake());
}

TEST_F(ScreenActivityTest, NotDefinedPageIgnoresEveryWake)
{
    screen.page = ScreenActivity::NOT_DEFINED_PAGE;
    // Clears the fixture's start, so that a restart by any call below would be seen.
    inactivity.running = false;
    activity.Wake(true);
    activity.Wake(false);
    activity.OnActivate();
    activity.LeavePictureForAction();
    EXPECT_EQ(screen.page, ScreenActivity::NOT_DEFINED_PAGE);
    EXPECT_FALSE(inactivity.running);
}

TEST_F(ScreenActivityTest, ActivationAndActionsLeaveThePicture)
{
    screen.page = ScreenActivity::PICTURE_PAGE;
    activity.OnActivate();
    EXPECT_EQ(screen.page, ScreenActivity::CONTROL_PAGE);
    EXPECT_TRUE(inactivity.running);  // activation does not touch the timers

    screen.page = ScreenActivity::PICTURE_PAGE;
    activity.LeavePictureForAction();
    EXPECT_EQ(screen.page, ScreenActivity::CONTROL_PAGE);
    EXPECT_FALSE(inactivity.running);
}

TEST(ScreenActivityMoves, MoreThanFivePixelsInXOrYCounts)
{
    FakeScreen screen;
    FakeTimer cursor, inactivity;
    ScreenActivity activity(screen, cursor, inactivity);
    EXPECT_FALSE(activity.MoveCounts(5, 5));
    // A refused move does not become the new reference: from (5, 5) this would be 10 pixels in x
    // and would count.
    EXPECT_FALSE(activity.MoveCounts(-5, 0));
    EXPECT_TRUE(activity.MoveCounts(6, 0));
    EXPECT_FALSE(activity.MoveCounts(1, 5));   // measured from (6, 0), where the last counted move was
    // Still measured from (6, 0), 6 pixels in y; from the refused (1, 5) it would be only 5 and 1.
    EXPECT_TRUE(activity.MoveCounts(6, 6));
}

}  // namespace
