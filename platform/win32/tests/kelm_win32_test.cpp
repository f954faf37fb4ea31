#include "kelm_win32.h"

#include "kelm_temporary_site.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include "kelm_flipping_link.h"

#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

using kelm_temporary_site::ScopedEnvironment;
using kelm_temporary_site::TemporaryFolder;

}  // namespace

TEST(Win32Paths, MapsWindowsPathsByOneRule) {
    ScopedEnvironment environment;
    environment.unset("KELM_DRIVE_ROOT");
#ifdef _WIN32
    // A Windows path stays one; only a set drive root replaces the drive.
    EXPECT_EQ(kelm_win32::mapWindowsPath("C:\\root\\sys\\dev_007.ini"), "C:\\root\\sys\\dev_007.ini");
    EXPECT_EQ(kelm_win32::mapWindowsPath("relative\\dir"), "relative\\dir");
    environment.set("KELM_DRIVE_ROOT", "Z:\\srv\\drive");
    EXPECT_EQ(kelm_win32::mapWindowsPath("d:\\root"), "Z:\\srv\\drive\\root");
    EXPECT_EQ(kelm_win32::mapWindowsPath("1:\\x"), "1:\\x");  // not a drive letter
#else
    EXPECT_EQ(kelm_win32::mapWindowsPath("C:\\root\\sys\\dev_007.ini"), "/root/sys/dev_007.ini");
    EXPECT_EQ(kelm_win32::mapWindowsPath("/already/unix"), "/already/unix");
    EXPECT_EQ(kelm_win32::mapWindowsPath("relative\\dir"), "relative/dir");
    environment.set("KELM_DRIVE_ROOT", "/srv/drive");
    EXPECT_EQ(kelm_win32::mapWindowsPath("d:\\root"), "/srv/drive/root");
    EXPECT_EQ(kelm_win32::mapWindowsPath("1:\\x"), "1:/x");  // not a drive letter
#endif
}

TEST(Win32Profile, ReadsKeysWithDefaultsAndBounds) {
    TemporaryFolder folder;
    folder.write("dev.ini", "[Other]\nDatabaseSize_0=1\n[database]\ndatabasesize_0=512\nLong=abcdefghij\n");
    ScopedEnvironment environment;
    environment.set("KELM_DRIVE_ROOT", folder.string());
    char out[8];
    EXPECT_EQ(kelm_win32::readProfileString("Database", "DatabaseSize_0", "0", out, sizeof out, "C:\\dev.ini"), 3u);
    EXPECT_STREQ(out, "512");
    EXPECT_EQ(kelm_win32::readProfileString("Database", "Missing", "dflt", out, sizeof out, "C:\\dev.ini"), 4u);
    EXPECT_STREQ(out, "dflt");
    EXPECT_EQ(kelm_win32::readProfileString("Database", "Long", "", out, sizeof out, "C:\\dev.ini"), 7u);
    EXPECT_STREQ(out, "abcdefg");
    EXPECT_EQ(kelm_win32::readProfileString("Database", "x", "0", out, sizeof out, "C:\\missing.ini"), 1u);
    EXPECT_STREQ(out, "0");
    EXPECT_EQ(kelm_win32::readProfileString("Database", "x", "0", nullptr, 0, "C:\\dev.ini"), 0u);
#ifndef _WIN32
    // A pipe in the file's place gives the default at once: opening it to read would wait for a writer.
    ASSERT_EQ(mkfifo((folder.path() / "pipe.ini").c_str(), 0600), 0);
    EXPECT_EQ(kelm_win32::readProfileString("Database", "DatabaseSize_0", "0", out, sizeof out, "C:\\pipe.ini"), 1u);
    EXPECT_STREQ(out, "0");
#endif
}

#ifndef _WIN32
// A file whose read fails reads as a missing one: the default, at once. Files of the kernel's
// stand in for a failing disk: one refuses the first read, the other reads on without an end in
// sight.
TEST(Win32Profile, AFileWhoseReadFailsGivesTheDefault) {
    if (!fs::is_regular_file("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
    TemporaryFolder folder;
    ScopedEnvironment environment;
    environment.set("KELM_DRIVE_ROOT", folder.string());
    for (const char* target : {"/proc/self/mem", "/proc/self/pagemap"}) {
        fs::remove(folder.path() / "dev.ini");
        fs::create_symlink(target, folder.path() / "dev.ini");
        char out[16];
        EXPECT_EQ(kelm_win32::readProfileString("Database", "DatabaseSize_0", "0", out, sizeof out, "C:\\dev.ini"), 1u)
            << target;
        EXPECT_STREQ(out, "0") << target;
    }
}
#endif

#ifndef _WIN32
// What was opened is read, not what the path named a moment before: a link turned between the
// file and a pipe (while runs start) gives the value or the default, at once, never a read that
// waits on the pipe for a writer. A reader that would wait meets the pipe within some thousands
// of reads.
TEST(Win32Profile, AFileTurnedIntoAPipeWhileReadGivesTheValueOrTheDefaultAtOnce) {
    TemporaryFolder folder;
    ScopedEnvironment environment;
    environment.set("KELM_DRIVE_ROOT", folder.string());
    kelm_temporary_site::FlippingLink link(folder.path() / "dev.ini", "[Database]\nDatabaseSize_0=512\n");
    std::map<std::string, int> answers;
    const kelm_temporary_site::FlipRace race = link.race(50000, [&answers] {
        char out[16];
        kelm_win32::readProfileString("Database", "DatabaseSize_0", "0", out, sizeof out, "C:\\dev.ini");
        ++answers[out];
    });
    EXPECT_FALSE(race.blocked) << "a read waited on the pipe, after " << race.reads << " reads";
    answers.erase("512");
    answers.erase("0");
    EXPECT_TRUE(answers.empty()) << answers.begin()->first;
}
#endif

TEST(Win32Files, FindsMatchingFilesSortedByNameAndNoFolders) {
    TemporaryFolder folder;
    for (const char* name : {"b.kelm_ui", "a.kelm_ui", "c.txt", "a.kelm_ui.bak"}) folder.write(std::string("layouts/") + name, "");
    // A folder whose name matches is no file.
    folder.write("layouts/old.kelm_ui/inside.kelm_ui", "");
    EXPECT_EQ(kelm_win32::findFiles(folder.string() + "/layouts/*.kelm_ui"),
              (std::vector<std::string>{"a.kelm_ui", "b.kelm_ui"}));
    EXPECT_TRUE(kelm_win32::findFiles(folder.string() + "/missing/*.kelm_ui").empty());
}

TEST(Win32Debug, CaptureCollectsTextsAndRestoresTheSinkBefore) {
    std::string outer;
    kelm_win32::setDebugSink([&outer](const char* text) { outer += text; });
    {
        kelm_win32::DebugCapture capture;
        kelm_win32::debugOutput("one\n");
        kelm_win32::debugOutput("two");
        kelm_win32::debugOutput(nullptr);
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"one\n", "two"}));
        EXPECT_EQ(capture.text(), "one\ntwo");
    }
    kelm_win32::debugOutput("after");
    EXPECT_EQ(outer, "after");
    kelm_win32::setDebugSink(nullptr);
}
