// The conformance check, run as the build runs it: the program on a built plug-in.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

using ::testing::HasSubstr;

// Runs the program through the shell, appends what it prints to output without clearing it first,
// and returns its exit code, or -1 if it could not be started or did not exit normally. The tests
// compare that code and look for lines of the report in the text.
int runProgram(const std::string& arguments, std::string* output) {
    // The program's path in this platform's form (under Wine a Linux path is a path on drive Z:).
    const std::string program = std::filesystem::absolute(KELM_PANEL_HOST_PROGRAM).make_preferred().string();
    // Error output joins the same pipe, so a failed expectation prints it too.
    std::string command = program + " " + arguments + " 2>&1";
#ifdef _WIN32
    // cmd /c drops the outer quotes of its command line: keep the command's own.
    command = "\"" + command + "\"";
#endif
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, n);
    // Closing waits for the command to end, so it comes after reading to the end of the pipe.
    int status = pclose(pipe);
#ifdef _WIN32
    return status;
#else
    // Here pclose gives a wait status, not the exit code: exit code 1 usually arrives as 256 and
    // must be unpacked.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(Validate, PassesAWellBehavedPlugin) {
    std::string output;
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_PROBE_PATH + " --seed 7 --iterations 500", &output), 0)
        << output;
    EXPECT_THAT(output, HasSubstr("(folder components/hostProbe)"));
    EXPECT_THAT(output, HasSubstr("5 PASS  storm"));
    EXPECT_THAT(output, HasSubstr("10 of 10 checks passed (seed 7)"));
}

TEST(Validate, ReportsACrashInsteadOfHidingIt) {
    std::string output;
    // Exit code 1 rather than -1 means the program itself outlived the crash and finished its
    // report.
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_CRASHER_PATH + " --seed 1", &output), 1) << output;
    EXPECT_THAT(output, HasSubstr("5 FAIL  storm"));
    EXPECT_THAT(output, HasSubstr("6 FAIL  configured storm"));
    EXPECT_THAT(output, HasSubstr("7 FAIL  nested storm"));
    EXPECT_THAT(output, HasSubstr("the component crashed"));
    // Five checks do not pass, of which three are named above.
    EXPECT_THAT(output, HasSubstr("5 of 10 checks passed (seed 1)"));
}

TEST(Validate, FailsABrokenHostContractThoughNothingCrashes) {
    std::string output;
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_CONTRACT_BREAKER_PATH + " --seed 1 --iterations 50", &output), 1)
        << output;
    // Creation passes, so the exit code 1 comes from later checks.
    EXPECT_THAT(output, HasSubstr("3 PASS  create"));
    EXPECT_THAT(output, HasSubstr("6 FAIL  configured storm"));
    EXPECT_THAT(output, HasSubstr("7 FAIL  nested storm"));
    EXPECT_THAT(output, HasSubstr("not handed back before the callback that asked for it returned"));
}

TEST(Validate, FailsWhatCannotBeLoaded) {
    std::string output;
    EXPECT_EQ(runProgram("validate /nonexistent/libnothing.so", &output), 1);
    EXPECT_THAT(output, HasSubstr("1 FAIL  load"));
    EXPECT_THAT(output, HasSubstr("not run: the plug-in did not load"));
    // An unknown command gives 2, distinct from the 1 of a failed check. Only the code is
    // compared, as output still holds the first run's text.
    EXPECT_EQ(runProgram("frobnicate x", &output), 2);
}

}  // namespace
