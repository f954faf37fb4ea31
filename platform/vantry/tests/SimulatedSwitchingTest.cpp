/*
 * Drives one switch of the simulated control system with text commands and checks its slots after
 * each step. From slot 110 on they hold the source on air, the requested source, the status, the
 * offering and requesting studios, the sustained source and the check result. Time moves only when
 * a test calls AdvanceBy, which is how the timed steps are reached.
 */
#include "vantry/SimulatedControlSystem.h"

#include <gtest/gtest.h>

namespace
{

// Switch 11 of device 28, Normal with studio 9's source 19 on air; studio 7 puts 17 on it.
class SimulatedSwitchingTest : public ::testing::Test
{
protected:
    SimulatedSwitchingTest()
    {
        system.SeedSlot(28, 110, "19");
        system.SeedSlot(28, 112, "0");
        system.SetStudioSource(7, 11, 17);
        system.SetStudioSource(9, 11, 19);
    }
    // Field 3, the offering studio, is slot 113.
    wxString field(int f) const { return system.GetSlot(28, 110 + f); }
    void command(const char* text) { system.InjectCommand(28, text); }

    SimulatedControlSystem system;
};

TEST_F(SimulatedSwitchingTest, OfferRequestReleaseAcceptThenTheSnatchbackWindowCloses)
{
    command("OFFER:11`009");
    EXPECT_EQ(field(2), "1");
    EXPECT_EQ(field(3), "9");
    command("REQUEST:11`007");
    // An offer alone is status 1 and a request alone is 2; both together give 3.
    EXPECT_EQ(field(2), "3");
    EXPECT_EQ(field(4), "7");
    EXPECT_EQ(field(1), "17");
    EXPECT_EQ(field(6), "CHECKING");
    system.AdvanceBy(2000);
    EXPECT_EQ(field(6), "OKAY");
    command("RELEASE:11`007");  // only the offering studio may release
    EXPECT_EQ(field(2), "3");
    command("RELEASE:11`009");
    EXPECT_EQ(field(2), "4");
    command("ACCEPT:11`007");
    // The accept moves 17 from the requested source to on air and leaves -2, meaning no request,
    // behind.
    EXPECT_EQ(field(0), "17");
    EXPECT_EQ(field(1), "-2");
    EXPECT_EQ(field(2), "5");
    system.AdvanceBy(8000);
    EXPECT_EQ(field(2), "0");
    EXPECT_EQ(field(3), "0");
    EXPECT_EQ(field(4), "0");
}

TEST_F(SimulatedSwitchingTest, SnatchbackRestoresTheSourceBeforeTheAccept)
{
    command("REQUEST:11`007");
    command("OFFER:11`009");
    command("RELEASE:11`009");
    command("ACCEPT:11`007");
    command("SNATCHBACK:11`007");  // not the offerer
    EXPECT_EQ(field(2), "5");
    command("SNATCHBACK:11`009");
    EXPECT_EQ(field(0), "19");
    EXPECT_EQ(field(2), "0");
}

TEST_F(SimulatedSwitchingTest, CancelDropsTheCallersRoleAndSettlesTheStatus)
{
    command("OFFER:11`009");
    command("REQUEST:11`007");
    command("CANCEL:11`009");
    EXPECT_EQ(field(2), "2");
    EXPECT_EQ(field(6), "");
    command("CANCEL:11`007");
    EXPECT_EQ(field(2), "0");
    EXPECT_EQ(field(1), "-2");
}

TEST_F(SimulatedSwitchingTest, SustainHoldsTheSourceUntilCancelled)
{
    command("SUSTAIN:11`007");
    // Sustain holds what is on air, 19, not the 17 that belongs to the calling studio 7.
    EXPECT_EQ(field(5), "19");
    command("CANCEL:11`007");
    EXPECT_EQ(field(5), "0");
}

TEST_F(SimulatedSwitchingTest, MalformedCommandsChangeNothing)
{
    // 4294967305 and -4294967287 are studio 9 once cut to an int.
    for (const char* text : {"OFFER:11", "OFFER:11`x", "JUMP:11`009", "OFFER:0,200,abc`009", "OFFER:11`4294967305",
                             "OFFER:11`-4294967287", "OFFER:11`1000", "RELOAD_STUDIOS", ""})
        command(text);
    EXPECT_EQ(field(2), "0");
    // A command that is taken is echoed in slot 2, so an empty slot 2 shows none got that far.
    EXPECT_EQ(system.GetSlot(28, 2), "");  // the last echo
}

}  // namespace
