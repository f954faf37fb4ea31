// The program itself, started as the operator starts it: the error paths end with a clear
// message and no crash, and a normal start shows the window until asked to end.

#include <wx/filename.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include "special_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace
{

struct ProgramRun
{
    int exitCode;
    std::string output;
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Runs the program with the given extra environment and arguments, at most 30 s (then it is
// killed). Its output goes to a file, not a pipe: a helper process the toolkit may leave behind
// could hold a pipe open and keep the test reading for ever. Nothing the window tests put into
// this process's environment reaches the program.
ProgramRun runTarnmoor(const std::string& home, const std::string& environmentSettings, const std::string& arguments)
{
    const std::string fixtures = environment("TARNMOOR_FIXTURES");
    const std::string output = home + "/output.txt";
    const std::string command =
        "env -u VANTRY_ROOT_PATH -u VANTRY_KELM_VERSION -u VANTRY_MANUAL_CLOCK -u VANTRY_SEED_FILE "
        "-u VANTRY_SCRIPT_FILE -u VANTRY_FAIL -u QVRADIOPEL_LOCAL HOME=" +
        home + " TARNMOOR_MESSAGES=stderr VANTRY_WORKSTATION=7 VANTRY_CONFIG_PATH=" + fixtures +
        "/config QVRADIOPEL_PUBLISHED=" + fixtures + "/config " + environmentSettings + " timeout -k 5 30 " +
        environment("TARNMOOR_BINARY") + " " + arguments + " </dev/null >" + output + " 2>&1";
    ProgramRun run{-1, ""};
    const int status = std::system(command.c_str());
    if (status == -1)
        return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (FILE* file = std::fopen(output.c_str(), "r"))
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, file))
            run.output += buffer;
        std::fclose(file);
    }
    return run;
}

std::string freshHome()
{
    const wxString home = wxFileName::CreateTempFileName("tarnmoor-home");
    wxRemoveFile(home);
    wxFileName::Mkdir(home);
    return home.ToStdString();
}

// A start-up that fails ends with the toolkit's failure code (255), not by a signal or the
// time limit (124).
void ExpectCleanFailure(const ProgramRun& run)
{
    EXPECT_EQ(run.exitCode, 255) << run.output;
}

struct ErrorCase
{
    const char* name;
    const char* environment;
    const char* arguments;
    const char* message;
};

class StartupErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(StartupErrors, EndWithAClearMessageAndNoCrash)
{
    const ProgramRun run = runTarnmoor(freshHome(), GetParam().environment, GetParam().arguments);
    ExpectCleanFailure(run);
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupErrors,
    ::testing::Values(
        ErrorCase{"NoClient", "VANTRY_FAIL=init", "",
                  "Tarnmoor - Error: Failed to initialise Vantry client library."},
        ErrorCase{"ConnectRefused", "VANTRY_FAIL=connect", "",
                  "Tarnmoor - Error: Failed to connect to Vantry as client. Check Vantry is running with client "
                  "mode enabled"},
        ErrorCase{"DeviceZero", "", "-d 0", "Invalid qvRadioPEL device Id 0"},
        ErrorCase{"DeviceNegative", "", "--device=-3", "Invalid qvRadioPEL device Id -3"},
        ErrorCase{"DeviceNotANumber", "", "-d x", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// A seed or script file that names no readable file: the program says so on stderr, naming it,
// and runs on as usual; nothing waits on a pipe nobody writes, reads a device for ever or shows a
// box that keeps a timed run from ending.
TEST(Startup, SimulationFilesThatCannotBeReadAreNamedAndTheRunGoesOn)
{
    const std::string home = freshHome();
    const std::string fifo = home + "/seed-fifo.txt";
    ASSERT_TRUE(qvradiopel_testing::MakeFifo(fifo));
    const struct
    {
        std::string variable;
        std::string path;
        const char* reason;
    } cases[] = {
        {"VANTRY_SEED_FILE", fifo, "not a regular file"},
        {"VANTRY_SEED_FILE", home + "/missing.txt", "No such file or directory"},
        {"VANTRY_SCRIPT_FILE", home, "not a regular file"},
        {"VANTRY_SCRIPT_FILE", "/dev/zero", "not a regular file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.variable + "=" + c.path);
        const ProgramRun run = runTarnmoor(freshHome(), "TARNMOOR_RUN_SECONDS=1 " + c.variable + "=" + c.path, "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("VantryClient >>>>>> cannot read \"" + c.path + "\": " + c.reason + "\n"),
                  std::string::npos)
            << run.output;
    }
}

TEST(Startup, SecondInstanceEndsWithoutAWindow)
{
    const std::string home = freshHome();
    wxSingleInstanceChecker first;
    ASSERT_TRUE(first.Create("Tarnmoor", home));
    ASSERT_FALSE(first.IsAnotherRunning());
    const ProgramRun run = runTarnmoor(home, "", "");
    ExpectCleanFailure(run);
    EXPECT_NE(run.output.find("another instance is already running"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Tarnmoor - Error"), std::string::npos) << run.output;
}

TEST(Startup, NormalStartRunsUntilAskedToEnd)
{
    const std::string screenshot = environment("TARNMOOR_ARTEFACTS") + "/tarnmoor-started.png";
    if (wxFileName::FileExists(screenshot))
    {
        ASSERT_TRUE(wxRemoveFile(screenshot));
    }
    const ProgramRun run = runTarnmoor(freshHome(), "TARNMOOR_RUN_SECONDS=2 TARNMOOR_SCREENSHOT=" + screenshot, "-a -d 28");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(wxFileName::FileExists(screenshot)) << run.output;
}

}  // namespace
