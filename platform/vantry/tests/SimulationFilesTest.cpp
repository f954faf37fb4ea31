#include "vantry/SimulatedControlSystem.h"

#include "RecordingHandler.h"
#include "kelm_temporary_site.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(SimulationFiles, ALineThatIsNotUtf8IsReportedAndTheRestOfTheFileKept)
{
    // One byte that is no UTF-8 (0xE9, Latin-1 e acute) on the second line, wherever it sits.
    const struct
    {
        const char* where;
        const char* badLine;
        const char* report;
    } cases[] = {
        {"in a comment", "# caf\xe9 ole", "seed.txt:2: line not UTF-8 and ignored: # caf\\xE9 ole"},
        {"in a text", "slot 111 \"caf\xe9\"", "seed.txt:2: line not UTF-8 and ignored: slot 111 \"caf\\xE9\""},
        {"in a keyword", "sl\xe9t 111 \"1\"", "seed.txt:2: line not UTF-8 and ignored: sl\\xE9t 111 \"1\""},
    };
    const kelm_temporary_site::TemporaryFolder folder("vantry_files");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        const std::string seed = folder.write("seed.txt", std::string("slot 110 \"caf\xc3\xa9\"\n") + c.badLine +
                                                              "\nslot 112 \"12\"\n").string();
        SimulatedControlSystem system;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(system.LoadSeedFile(seed));
        const std::string reported = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(reported.find(std::string("VantryClient >>>>>> ") + folder.string() + "/" + c.report + "\n"),
                  std::string::npos)
            << reported;
        EXPECT_EQ(system.GetSlot(28, 110), wxString::FromUTF8("caf\xc3\xa9"));
        EXPECT_EQ(system.GetSlot(28, 111), "");
        EXPECT_EQ(system.GetSlot(28, 112), "12");
    }

    const std::string script = folder.write("script.txt", "at 10 set slot 7 \"b\"  # \xff\n"
                                                           "at 20 set slot 8 \"c\"\n")
                                   .string();
    SimulatedControlSystem system;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(system.LoadScriptFile(script));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("script.txt:1: line not UTF-8 and ignored"),
              std::string::npos);
    system.AdvanceBy(100);
    EXPECT_EQ(system.GetSlot(28, 7), "");
    EXPECT_EQ(system.GetSlot(28, 8), "c");
}
