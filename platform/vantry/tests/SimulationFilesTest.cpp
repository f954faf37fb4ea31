/*
 * Feeds seeds and scripts to the simulated control system, as text or through files, and checks
 * both the slots and the messages on stderr. A seed takes effect while it loads; a script is
 * queued by the load and plays when AdvanceBy moves the time. A bad line makes the load return
 * false and is reported with its number, while good lines around it still count. Slots that a
 * misread line could have hit are therefore checked to be empty, and stderr is captured from just
 * before a load to just after it.
 */
#include "vantry/SimulatedControlSystem.h"

#include "RecordingHandler.h"
#include "kelm_temporary_site.h"
#include "qvradiopel/file_path.h"
#include "qvradiopel/regular_file.h"
#include "special_files.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns a string. After a failed read the caller goes on with whatever bytes there are, and the
// test is already marked as failed.
std::string sampleFile(const std::string& name)
{
    std::string bytes;
    std::string error;
    EXPECT_TRUE(qvradiopel::ReadRegularFile(std::string(TARNMOOR_SAMPLE_SITE) + "/vantry/" + name, bytes, error))
        << error;
    return bytes;
}

// The text with every LF replaced by the given line end.
std::string withLineEnds(const std::string& text, const std::string& end)
{
    std::string converted;
    // Works on bytes, so multi-byte characters pass through unchanged; with "\n" as the line end
    // the text comes back as it was.
    for (const char c : text)
        converted += c == '\n' ? end : std::string(1, c);
    return converted;
}

}  // namespace

TEST(SimulationFiles, SeedSetsSlotsPerDeviceAndStudioSources)
{
    SimulatedControlSystem system;
    // Slot lines before the first device line go to device 28. Inside the quotes a backslash
    // escapes a quote or another backslash, and a # after the closing quote starts a comment.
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
    // Studio 9 has no line for this switch, and a source that was never set reads as 0.
    EXPECT_EQ(system.GetStudioSource(9, 11), 0);
}

TEST(SimulationFiles, BadLinesAreReportedAndSkippedTheRestIsKept)
{
    SimulatedControlSystem system;
    // Three ways to spoil a slot line: a number that is none, a text without quotes and a quote
    // left open. The fourth line is good and must survive them.
    EXPECT_FALSE(system.LoadSeedText("slot x \"1\"\nslot 12 unquoted\nslot 13 \"open\nslot 14 \"ok\"\n",
                                     "seed"));
    EXPECT_EQ(system.GetSlot(28, 14), "ok");
    EXPECT_EQ(system.GetSlot(28, 12), "");

    // A negative time and an unknown action are refused at load time; only the line for 20 ms is
    // left to play.
    EXPECT_FALSE(system.LoadScriptText("at -5 set slot 1 \"a\"\nat 10 jump\nat 20 set slot 7 \"b\"\n",
                                       "script"));
    system.AdvanceBy(100);
    EXPECT_EQ(system.GetSlot(28, 7), "b");
    EXPECT_EQ(system.GetSlot(28, 1), "");
}

// The lines are deliberately out of order, with the closedown for 3000 ms written first, so
// playing them in file order would fail.
TEST(SimulationFiles, ScriptPlaysInTimeOrder)
{
    SimulatedControlSystem system;
    RecordingHandler handler;
    system.Register(&handler, 28, 1, 4096);
    // Closedown has a registration of its own, besides the slot range.
    system.RegisterForClosedown(&handler);
    ASSERT_TRUE(system.LoadScriptText("at 3000 closedown\n"
                                      "at 1000 set slot 5 \"RELOAD_STUDIOS\"\n"
                                      "at 2000 set device 29 slot 5 \"other device\"\n"
                                      "at 2500 command \"OFFER:11`009\"\n",
                                      "script"));
    // One millisecond short of the first line at 1000 ms; the next step of 1 must play it exactly
    // on time.
    system.AdvanceBy(999);
    EXPECT_TRUE(handler.Deliver().empty());
    system.AdvanceBy(1);
    ASSERT_EQ(handler.Deliver().size(), 1u);
    EXPECT_EQ(handler.received[0].data, "RELOAD_STUDIOS");
    // Takes the time to 6000 ms, past the lines at 2000, 2500 and 3000, which play within this one
    // call.
    system.AdvanceBy(5000);
    const auto& got = handler.Deliver();
    EXPECT_EQ(system.GetSlot(29, 5), "other device");
    // The scripted command runs the switch logic like a typed one: slot 113 holds the offering
    // studio of switch 11.
    EXPECT_EQ(system.GetSlot(28, 113), "9");  // the other studio's offer was answered
    // The closedown has the latest time, so it must be the last event whatever revertives the
    // offer caused before it.
    EXPECT_EQ(got.back().type, wxNIEvent::CLOSEDOWN);
}

TEST(SimulationFiles, ALineThatIsNotUtf8IsReportedAndTheRestOfTheFileKept)
{
    // One byte that is no UTF-8 (0xE9, Latin-1 e acute) on the second line, wherever it sits.
    const struct
    {
        const char* where;
        const char* badLine;
        // Starts at the file name; the check below puts the message prefix and the temporary
        // folder in front.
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
        // The bad line stands between two good ones. The first holds a valid two-byte e acute,
        // which shows that the refusal is about broken UTF-8 and not about bytes above 127.
        const std::string seed = folder.write("seed.txt", std::string("slot 110 \"caf\xc3\xa9\"\n") + c.badLine +
                                                              "\nslot 112 \"12\"\n").string();
        SimulatedControlSystem system;
        ::testing::internal::CaptureStderr();
        // False even when the bad byte sits in a comment, which would otherwise be skipped: the
        // encoding is checked for the whole line.
        EXPECT_FALSE(system.LoadSeedFile(seed));
        const std::string reported = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(reported.find(std::string("VantryClient >>>>>> ") + folder.string() + "/" + c.report + "\n"),
                  std::string::npos)
            << reported;
        EXPECT_EQ(system.GetSlot(28, 110), wxString::FromUTF8("caf\xc3\xa9"));
        // Two of the bad lines name slot 111, so text kept in spite of the bad byte would show up
        // here.
        EXPECT_EQ(system.GetSlot(28, 111), "");
        EXPECT_EQ(system.GetSlot(28, 112), "12");
    }

    // The set command is complete before the comment with the 0xFF byte, yet the whole line is
    // dropped: slot 7 stays empty while slot 8 is set.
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

// Whatever a seed or script path names, the load ends at once with a line naming the file: a
// pipe nobody writes is not waited on, a device is not read for ever, a file far larger than any
// seed is not read at all, and nothing else (no log box of the toolkit) is shown.
TEST(SimulationFiles, APathThatIsNoReadableFileIsRefusedWithItsName)
{
    const kelm_temporary_site::TemporaryFolder folder("vantry_files");
    const qvradiopel_testing::UnreadablePaths paths(folder.string());
    // Without the prepared paths the loop below would check little or nothing and still pass, so
    // the test stops here.
    ASSERT_TRUE(paths.Made());
    for (const auto& c : paths.Cases())
    {
        // Seed and script have separate load functions, and both must refuse each path in the same
        // way.
        for (const bool seed : {true, false})
        {
            SCOPED_TRACE(c.path + (seed ? " as seed" : " as script"));
            // Created before the load, so that it already watches the pipe if the load should
            // block on it; Fired() then tells that case from a prompt refusal.
            const qvradiopel_testing::FifoWatchdog watchdog(paths.Fifo());
            SimulatedControlSystem system;
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(seed ? system.LoadSeedFile(c.path) : system.LoadScriptFile(c.path));
            const std::string reported = ::testing::internal::GetCapturedStderr();
            EXPECT_FALSE(watchdog.Fired()) << "the load waited for a writer";
            // Compares the whole output, not a part of it, so a second message from the toolkit
            // would fail the test too.
            EXPECT_EQ(reported, "VantryClient >>>>>> cannot read \"" + c.path + "\": " + c.reason + "\n");
        }
    }
}

// A number outside its range is refused with its line, never wrapped onto another slot, device,
// studio or switch (4294967298 is 2 more than the highest unsigned number).
TEST(SimulationFiles, NumbersOutOfRangeAreRefusedWithTheirLine)
{
    SimulatedControlSystem system;
    ::testing::internal::CaptureStderr();
    // Most of the numbers are 2^32 plus a plausible value. Cut to 32 bits, 4294967298 would be
    // slot 2, 4294967324 device 28, 4294967303 studio 7, 4294967307 switch 11 and 4294967313
    // source 17. The checks after the load look at those places.
    EXPECT_FALSE(system.LoadSeedText("slot 4294967298 \"X\"\n"
                                     "device 30\n"
                                     "device 4294967324\n"
                                     "slot 5 \"Y\"\n"
                                     "studio 4294967303 switch 11 source 17\n"
                                     "studio 7 switch 4294967307 source 17\n"
                                     "studio 7 switch 12 source 4294967313\n"
                                     "studio 1000 switch 13 source 17\n"
                                     "studio 7 switch 14 source -2147483649\n"
                                     "slot 99999999999999999999999 \"Z\"\n",
                                     "seed"));
    std::string reported = ::testing::internal::GetCapturedStderr();
    // The later entries give only the start of the message; the full wording with the echoed line
    // is checked on the first.
    for (const char* line : {"seed:1: slot 4294967298 is out of range (0 to 4294967295); line ignored: slot "
                             "4294967298 \"X\"\n",
                             "seed:3: device 4294967324 is out of range (0 to 4294967295); line ignored",
                             "seed:5: studio 4294967303 is out of range (0 to 999); line ignored",
                             "seed:6: switch 4294967307 is out of range (1 to 199); line ignored",
                             "seed:7: source 4294967313 is out of range (-2147483648 to 2147483647); line ignored",
                             "seed:8: studio 1000 is out of range (0 to 999); line ignored",
                             "seed:9: source -2147483649 is out of range",
                             "seed:10: slot 99999999999999999999999 is out of range"})
        EXPECT_NE(reported.find(line), std::string::npos) << line << "\n" << reported;
    EXPECT_NE(reported.find("seed:4: the device line 3 before it was refused; line ignored: slot 5 \"Y\"\n"),
              std::string::npos)
        << reported;
    EXPECT_EQ(system.GetSlot(28, 2), "");
    EXPECT_EQ(system.GetSlot(30, 5), "") << "a slot line under a refused device line is written nowhere";
    // Slot 5 must not fall back to the default device 28 either.
    EXPECT_EQ(system.GetSlot(28, 5), "");
    EXPECT_EQ(system.GetStudioSource(7, 11), 0);
    EXPECT_EQ(system.GetStudioSource(7, 12), 0);
    // Studio 1000 is one above the highest, 999; the number is not wrapped but simply too large,
    // and nothing may be stored under it.
    EXPECT_EQ(system.GetStudioSource(1000, 13), 0);
    EXPECT_EQ(system.GetStudioSource(7, 14), 0);

    ::testing::internal::CaptureStderr();
    // The same for scripts: cut to 32 bits, slot 4294967299 would be 3 and device 4294967324 would
    // be 28. The time 9223372036854775808 is 2^63, one more than a signed 64-bit number holds.
    EXPECT_FALSE(system.LoadScriptText("at 10 set slot 4294967299 \"X\"\n"
                                       "at 10 set device 4294967324 slot 6 \"X\"\n"
                                       "at 10 command device 4294967324 \"OFFER:11`009\"\n"
                                       "at 9223372036854775808 closedown\n"
                                       "at 10 set slot 7 \"kept\"\n",
                                       "script"));
    reported = ::testing::internal::GetCapturedStderr();
    for (const char* line : {"script:1: slot 4294967299 is out of range (0 to 4294967295); line ignored: at 10 set "
                             "slot 4294967299 \"X\"\n",
                             "script:2: device 4294967324 is out of range (0 to 4294967295); line ignored",
                             "script:3: device 4294967324 is out of range",
                             "script:4: time 9223372036854775808 is out of range (0 to 9223372036854775807)"})
        EXPECT_NE(reported.find(line), std::string::npos) << line << "\n" << reported;
    // Refused lines must not have been queued, which shows only once the time has passed their 10
    // ms.
    system.AdvanceBy(100);
    EXPECT_EQ(system.GetSlot(28, 3), "");
    EXPECT_EQ(system.GetSlot(28, 6), "");
    // Had the command reached device 28, its echo would stand in slot 2.
    EXPECT_EQ(system.GetSlot(28, 2), "");
    EXPECT_EQ(system.GetSlot(28, 7), "kept");
}

// The sample site's files as an editor on any system may save them: with LF, CR LF or CR line
// ends, and with a byte order mark in front. Each loads whole and says nothing.
TEST(SimulationFiles, SampleFilesLoadWithAnyLineEndAndAByteOrderMark)
{
    const kelm_temporary_site::TemporaryFolder folder("vantry_files");
    const std::string seed = sampleFile("seed.txt");
    const std::string script = sampleFile("demo-script.txt");
    // Two starts times three line ends make six rounds; each writes both files again and loads
    // them into a new system.
    for (const std::string bom : {"", "\xEF\xBB\xBF"})
    {
        for (const std::string end : {"\n", "\r\n", "\r"})
        {
            // ShownBytes makes the CR and LF characters visible in the name of a failing round.
            SCOPED_TRACE((bom.empty() ? "" : "byte order mark, ") + qvradiopel::ShownBytes(end).utf8_string());
            SimulatedControlSystem system;
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(system.LoadSeedFile(folder.write("seed.txt", bom + withLineEnds(seed, end)).string()));
            EXPECT_TRUE(
                system.LoadScriptFile(folder.write("script.txt", bom + withLineEnds(script, end)).string()));
            // Nothing printed means that neither the mark nor a stray CR was taken for part of a
            // line.
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            // The first and the last line are checked because they suffer first: a mark would
            // stick to the start, and a file with CR ends read as one long line would lose what
            // follows.
            EXPECT_EQ(system.GetSlot(28, 110), "27") << "the first slot line";
            EXPECT_EQ(system.GetSlot(28, 2103), "4321");
            EXPECT_EQ(system.GetStudioSource(9, 52), 29) << "the last line";
            // Plays the script far enough for its alarm, so the script is known to have loaded and
            // not merely to have passed without a message.
            system.AdvanceBy(14000);
            EXPECT_EQ(system.GetSlot(28, 316), "ALARM");
        }
    }
}

// A device line that is refused (out of range, not understood, not UTF-8, or behind a byte order
// mark that does not start the file) leaves the slot lines after it without a device: each is
// refused naming its line and the device line, until the next good device line. Studio lines
// belong to no device and are kept.
TEST(SimulationFiles, SlotLinesAfterARefusedDeviceLineAreIgnoredWithTheirLine)
{
    const kelm_temporary_site::TemporaryFolder folder("vantry_files");
    const std::string seed = folder.write("seed.txt", "\xEF\xBB\xBF" "device 30\n"
                                                      "slot 1 \"a\"\n"
                                                      "device 4294967324\n"
                                                      "slot 2 \"b\"\n"
                                                      "studio 7 switch 11 source 17\n"
                                                      "slot 3 \"c\"\n"
                                                      "device thirty\n"
                                                      "slot 4 \"d\"\n"
                                                      "device 31 # caf\xe9\n"
                                                      "slot 5 \"e\"\n"
                                                      "\xEF\xBB\xBF" "device 32\n"
                                                      "slot 6 \"f\"\n"
                                                      "device 33\n"
                                                      "slot 7 \"g\"\n")
                                   .string();
    SimulatedControlSystem system;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(system.LoadSeedFile(seed));
    const std::string reported = ::testing::internal::GetCapturedStderr();
    for (const char* line : {":4: the device line 3 before it was refused; line ignored: slot 2 \"b\"\n",
                             ":6: the device line 3 before it was refused; line ignored: slot 3 \"c\"\n",
                             ":8: the device line 7 before it was refused; line ignored: slot 4 \"d\"\n",
                             ":10: the device line 9 before it was refused; line ignored: slot 5 \"e\"\n",
                             ":12: the device line 11 before it was refused; line ignored: slot 6 \"f\"\n"})
        EXPECT_NE(reported.find(seed + line), std::string::npos) << line << "\n" << reported;
    EXPECT_EQ(system.GetSlot(30, 1), "a") << "the byte order mark that starts the file is skipped";
    EXPECT_EQ(system.GetStudioSource(7, 11), 17);
    // A good device line ends the refusals; slot 7 goes to device 33.
    EXPECT_EQ(system.GetSlot(33, 7), "g");
    // The refused slots may land neither on the default device 28 nor on 30, the last good device
    // before them. Slot 7 belongs to 33 and must be missing on both as well.
    for (unsigned slot = 2; slot <= 7; ++slot)
    {
        EXPECT_EQ(system.GetSlot(28, slot), "") << "slot " << slot;
        EXPECT_EQ(system.GetSlot(30, slot), "") << "slot " << slot;
    }
}

// A NUL byte never reaches a slot, and the message shows the whole line with the NUL in it; a
// refused line of megabytes is echoed with its first 200 characters and its length.
TEST(SimulationFiles, RefusedLinesAreEchoedVisiblyAndBriefly)
{
    // An array rather than a pointer, so that sizeof counts past the NUL in the middle.
    const char nulLine[] = "slot 11 \"A\0B\" # after";
    // The length is given explicitly, since a string built from the pointer alone would end at the
    // NUL; the 1 taken off is the literal's own terminator.
    const std::string nul(nulLine, sizeof nulLine - 1);
    const std::string junk(1024 * 1024, 'x');
    const std::string notUtf8(300, '\xFF');
    // 18 characters up to the opening quote, 300 times y and the closing quote make the 319 in the
    // message. The echo keeps the first 200 of them: those 18 and 182 times y.
    const std::string outOfRange = "slot 99999999999 \"" + std::string(300, 'y') + "\"";
    const struct
    {
        const char* what;
        std::string line;
        std::string report;
    } cases[] = {
        {"a NUL", nul, "seed:1: line holds a NUL byte; line ignored: slot 11 \"A\\x00B\" # after\n"},
        {"a megabyte of junk", junk,
         "seed:1: line not understood and ignored: " + std::string(200, 'x') + "... (1048576 characters)\n"},
        {"a long line out of range", outOfRange,
         "seed:1: slot 99999999999 is out of range (0 to 4294967295); line ignored: " + outOfRange.substr(0, 200) +
             "... (319 characters)\n"},
        {"a long line not UTF-8", notUtf8, [] {
             // The limit counts characters of the line and not of the echo: each 0xFF byte is
             // shown as four characters, so the 200 kept take up 800.
             std::string shown;
             for (int i = 0; i < 200; ++i)
                 shown += "\\xFF";
             return "seed:1: line not UTF-8 and ignored: " + shown + "... (300 characters)\n";
         }()},
    };
    const kelm_temporary_site::TemporaryFolder folder("vantry_files");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A good line follows each refused one, to show that reading picks up again at the next
        // line end even after a megabyte.
        const std::string seed = folder.write("seed", c.line + "\nslot 12 \"kept\"\n").string();
        SimulatedControlSystem system;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(system.LoadSeedFile(seed));
        const std::string reported = ::testing::internal::GetCapturedStderr();
        // The full output is compared, so the line is reported once and for one reason only. On
        // failure just the first 1000 characters are printed, as the junk could fill the log.
        EXPECT_EQ(reported, "VantryClient >>>>>> " + folder.string() + "/" + c.report) << reported.substr(0, 1000);
        EXPECT_EQ(system.GetSlot(28, 11), "");
        EXPECT_EQ(system.GetSlot(28, 12), "kept");
    }

    SimulatedControlSystem system;
    ::testing::internal::CaptureStderr();
    const char scriptLine[] = "at 10 set slot 11 \"A\0B\"";
    // Passing the length carries the NUL into the wxString; the script loader must then refuse it
    // just as the seed loader does.
    EXPECT_FALSE(system.LoadScriptText(wxString::FromUTF8(scriptLine, sizeof scriptLine - 1), "script"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "VantryClient >>>>>> script:1: line holds a NUL byte; line ignored: at 10 set slot 11 \"A\\x00B\"\n");
    // Lets the 10 ms pass, as a line that was queued after all would only now write its slot.
    system.AdvanceBy(100);
    EXPECT_EQ(system.GetSlot(28, 11), "");
}
