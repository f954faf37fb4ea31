#include "vantry/SimulatedControlSystem.h"

#include "RecordingHandler.h"

#include <gtest/gtest.h>

TEST(SimulationFiles, SeedSetsSlotsPerDeviceAndStudioSources)
{
    SimulatedControlSystem system;
    EXPECT_TRUE(system.LoadSeedText("# a comment\n"
                                    "slot 110 \"17\"\n"
                                    "slot 2101 \"say \\\"hi\\\" \\\\ok\"   # trailing comment\n"
                                    "\n"
                                    "device 30\n"
                                    "slot 110 \"9\"\n"
                                    "studio 7 switch 11 source 17\n",
                                    "seed"));
    EXPECT_EQ(system.GetSlot(28, 110), "17");
    EXPECT_EQ(system.GetSlot(28, 2101), "say \"hi\" \\ok");
    EXPECT_EQ(system.GetSlot(30, 110), "9");
    EXPECT_EQ(system.GetStudioSource(7, 11), 17);
    EXPECT_EQ(system.GetStudioSource(9, 11), 0);
}

TEST(SimulationFiles, BadLinesAreReportedAndSkippedTheRestIsKept)
{
    SimulatedControlSystem system;
    EXPECT_FALSE(system.LoadSeedText("slot x \"1\"\nslot 12 unquoted\nslot 13 \"open\nslot 14 \"ok\"\n",
                                     "seed"));
    EXPECT_EQ(system.GetSlot(28, 14), "ok");
    EXPECT_EQ(system.GetSlot(28, 12), "");

    EXPECT_FALSE(system.LoadScriptText("at -5 set slot 1 \"a\"\nat 10 jump\nat 20 set slot 7 \"b\"\n",
                                       "script"));
    system.AdvanceBy(100);
    EXPECT_EQ(system.GetSlot(28, 7), "b");
    EXPECT_EQ(system.GetSlot(28, 1), "");
}

TEST(SimulationFiles, ScriptPlaysInTimeOrder)
{
    SimulatedControlSystem system;
    RecordingHandler handler;
    system.Register(&handler, 28, 1, 4096);
    system.RegisterForClosedown(&handler);
    ASSERT_TRUE(system.LoadScriptText("at 3000 closedown\n"
                                      "at 1000 set slot 5 \"RELOAD_STUDIOS\"\n"
                                      "at 2000 set device 29 slot 5 \"other device\"\n"
                                      "at 2500 command \"OFFER:11`009\"\n",
                                      "script"));
    system.AdvanceBy(999);
    EXPECT_TRUE(handler.Deliver().empty());
    system.AdvanceBy(1);
    ASSERT_EQ(handler.Deliver().size(), 1u);
    EXPECT_EQ(handler.received[0].data, "RELOAD_STUDIOS");
    system.AdvanceBy(5000);
    const auto& got = handler.Deliver();
    EXPECT_EQ(system.GetSlot(29, 5), "other device");
    EXPECT_EQ(system.GetSlot(28, 113), "9");  // the other studio's offer was answered
    EXPECT_EQ(got.back().type, wxNIEvent::CLOSEDOWN);
}
