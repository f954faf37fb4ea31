// The conformance check, run as the build runs it: the program on a built plug-in.
#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

using ::testing::HasSubstr;

int runProgram(const std::string& arguments, std::string* output) {
    std::string command = std::string(KELM_PANEL_HOST_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Validate, PassesAWellBehavedPlugin) {
    std::string output;
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_PROBE_PATH + " --seed 7 --iterations 500", &output), 0)
        << output;
    EXPECT_THAT(output, HasSubstr("(folder components/hostProbe)"));
    EXPECT_THAT(output, HasSubstr("5 PASS  storm"));
    EXPECT_THAT(output, HasSubstr("8 of 8 checks passed (seed 7)"));
}

TEST(Validate, ReportsACrashInsteadOfHidingIt) {
    std::string output;
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_CRASHER_PATH + " --seed 1", &output), 1) << output;
    EXPECT_THAT(output, HasSubstr("5 FAIL  storm"));
    EXPECT_THAT(output, HasSubstr("the component crashed"));
    EXPECT_THAT(output, HasSubstr("5 of 8 checks passed (seed 1)"));
}

TEST(Validate, FailsWhatCannotBeLoaded) {
    std::string output;
    EXPECT_EQ(runProgram("validate /nonexistent/libnothing.so", &output), 1);
    EXPECT_THAT(output, HasSubstr("1 FAIL  load"));
    EXPECT_THAT(output, HasSubstr("not run: the plug-in did not load"));
    EXPECT_EQ(runProgram("frobnicate x", &output), 2);
}

}  // namespace
