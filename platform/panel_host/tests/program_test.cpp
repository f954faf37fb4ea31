// The program as the build runs it: validate on built plug-ins, run on scenarios.
#include "kelm_temporary_site.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

int runProgram(const std::string& arguments, std::string* output) {
    // The program's path in this platform's form (under Wine a Linux path is a path on drive Z:).
    const std::string program = std::filesystem::absolute(KELM_PANEL_HOST_PROGRAM).make_preferred().string();
    std::string command = program + " " + arguments + " 2>&1";
#ifdef _WIN32
    // cmd /c drops the outer quotes of its command line: keep the command's own.
    command = "\"" + command + "\"";
#endif
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, n);
    int status = pclose(pipe);
#ifdef _WIN32
    return status;
#else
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
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_CRASHER_PATH + " --seed 1", &output), 1) << output;
    EXPECT_THAT(output, HasSubstr("5 FAIL  storm"));
    EXPECT_THAT(output, HasSubstr("6 FAIL  configured storm"));
    EXPECT_THAT(output, HasSubstr("7 FAIL  nested storm"));
    EXPECT_THAT(output, HasSubstr("the component crashed"));
    EXPECT_THAT(output, HasSubstr("5 of 10 checks passed (seed 1)"));
}

TEST(Validate, FailsABrokenHostContractThoughNothingCrashes) {
    std::string output;
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_CONTRACT_BREAKER_PATH + " --seed 1 --iterations 50", &output), 1)
        << output;
    EXPECT_THAT(output, HasSubstr("3 PASS  create"));
    EXPECT_THAT(output, HasSubstr("6 FAIL  configured storm"));
    EXPECT_THAT(output, HasSubstr("7 FAIL  nested storm"));
    EXPECT_THAT(output, HasSubstr("not handed back before the callback that asked for it returned"));
}

// The misbehaving plug-in, doing what KELM_MISBEHAVE says while the program runs.
class Misbehaving {
public:
    explicit Misbehaving(const std::string& how) { environment_.set("KELM_MISBEHAVE", how); }

private:
    kelm_temporary_site::ScopedEnvironment environment_;
};

const std::string endedByComponent =
    "the process ended with exit status 0 before it reported its end (the component ended it)";

TEST(Validate, FailsAPluginThatEndsTheProcessWhereverItDoes) {
    struct Case {
        const char* how;
        std::vector<std::string> lines;
    } cases[] = {
        {"exit-at-load", {"1 FAIL  load", "not run: the plug-in did not load", "0 of 10 checks passed"}},
        {"exit-in-export", {"1 PASS  load", "2 FAIL  null host", "3 FAIL  create", "1 of 10 checks passed"}},
        {"exit-in-callback", {"3 PASS  create", "5 FAIL  storm", "7 FAIL  nested storm", "5 of 10 checks passed"}},
    };
    for (const Case& c : cases) {
        Misbehaving misbehaving(c.how);
        std::string output;
        EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_MISBEHAVER_PATH + " --iterations 50", &output), 1)
            << output;
        EXPECT_THAT(output, HasSubstr(endedByComponent)) << c.how;
        for (const std::string& line : c.lines) EXPECT_THAT(output, HasSubstr(line)) << c.how << "\n" << output;
    }
}

TEST(Validate, StopsACheckThatLoopsOrEatsMemoryAndGoesOn) {
    struct Case {
        const char* how;
        const char* limit;
        const char* reason;
    } cases[] = {
        {"loop", "--time-limit 1", "(still running after 1 s: stopped (does it loop?))"},
        {"hog", "--memory-limit 400", "more than 400 MiB: stopped (runaway memory use)"},
    };
    for (const Case& c : cases) {
        Misbehaving misbehaving(c.how);
        std::string output;
        EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_MISBEHAVER_PATH + " --iterations 50 " + c.limit, &output),
                  1)
            << output;
        EXPECT_THAT(output, HasSubstr(std::string("5 FAIL  storm: random and malformed callbacks")));
        EXPECT_THAT(output, HasSubstr(c.reason)) << output;
        EXPECT_THAT(output, HasSubstr("of 10 checks passed")) << "every check ran";
    }
}

// A scenario that gives the misbehaving component one click.
class RunProgram : public ::testing::Test {
protected:
    int play(const std::string& how, const std::string& options, std::string* output) {
        Misbehaving misbehaving(how);
        const std::string plugin = std::filesystem::absolute(KELM_HOST_MISBEHAVER_PATH).generic_string();
        // Absolute in this platform's form (under Wine a Linux path is a path on drive Z:).
        const std::string site = std::filesystem::absolute(KELM_SOURCE_DIR "/sites/sample").string();
        scenario_ = folder_.write("click.scenario", "site " + site + "\n"
                                                    "create m '" + plugin + "' components/hostProbe\n"
                                                    "click m 1 TAKE\n"
                                                    "expect silent m\n");
        return runProgram("run " + scenario_.string() + " --quiet " + options, output);
    }

    kelm_temporary_site::TemporaryFolder folder_{"panel_host_run"};
    std::filesystem::path scenario_;
};

TEST_F(RunProgram, FailsAtTheStepWhereTheComponentEndsTheProcessOrLoops) {
    std::string output;
    EXPECT_EQ(play("quiet", "", &output), 0) << output;
    output.clear();
    EXPECT_EQ(play("exit-in-callback", "", &output), 1);
    EXPECT_THAT(output, HasSubstr(scenario_.string() + ":3: " + endedByComponent));
    output.clear();
    EXPECT_EQ(play("loop", "--time-limit 3", &output), 1);
    EXPECT_THAT(output, HasSubstr(scenario_.string() + ":3: still running after 3 s: stopped (does it loop?)"));
}

TEST(Validate, FailsWhatCannotBeLoaded) {
    std::string output;
    EXPECT_EQ(runProgram("validate /nonexistent/libnothing.so", &output), 1);
    EXPECT_THAT(output, HasSubstr("1 FAIL  load"));
    EXPECT_THAT(output, HasSubstr("not run: the plug-in did not load"));
    EXPECT_EQ(runProgram("frobnicate x", &output), 2);
}

// --check and --report are how validate starts a check's child: given by hand, what is wrong is named.
TEST(Validate, NamesACheckThatIsNotThere) {
    std::string output;
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_PROBE_PATH + " --check 99 --report 3", &output), 2);
    EXPECT_THAT(output, HasSubstr("--check 99: no such check (0 to 9)"));
    output.clear();
    EXPECT_EQ(runProgram(std::string("validate ") + KELM_HOST_PROBE_PATH + " --check 1", &output), 2);
    EXPECT_THAT(output, HasSubstr("--check 1: no --report channel"));
}

#ifndef _WIN32
// A reader that stops early (run ... | head) closes the output: that is no crash of the component.
TEST(RunProgramOutput, AClosedOutputIsNamedAndTheScenarioPlaysToItsEnd) {
    kelm_temporary_site::TemporaryFolder folder("panel_host_output");
    const std::string errors = (folder.path() / "errors").string();
    // The reader ends before the transcript's first line, as head does once it has its lines.
    const std::string command = "{ " + std::string(KELM_PANEL_HOST_PROGRAM) + " run " + KELM_SOURCE_DIR +
                                "/sites/sample/scenarios/take.scenario 2>" + errors + "; echo \"exit status $?\" >>" +
                                errors + "; } | true; cat " + errors;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    EXPECT_THAT(output, Not(HasSubstr("crashed")));
    EXPECT_THAT(output, HasSubstr("take.scenario: the output closed"));
    EXPECT_THAT(output, HasSubstr("exit status 0")) << "the scenario passed";
}

// Runs a command through the shell; its exit status and what it wrote.
int shell(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// validate's report read by one that stops early (validate ... | head -1): the checks go on to
// their own verdict, for a plug-in that passes as for one that fails, and stderr says where the
// report stops.
TEST(ValidateOutput, AClosedOutputIsNamedAndTheChecksGoOnToTheirVerdict) {
    kelm_temporary_site::TemporaryFolder folder("panel_host_output");
    const std::string errors = (folder.path() / "errors").string();
    for (const auto& [plugin, status] : {std::pair{KELM_HOST_PROBE_PATH, 0}, {KELM_HOST_CRASHER_PATH, 1}}) {
        const std::string command = "{ " + std::string(KELM_PANEL_HOST_PROGRAM) + " validate " + plugin +
                                    " --iterations 50 2>" + errors + "; echo \"exit status $?\" >>" + errors +
                                    "; } | true; cat " + errors;
        std::string output;
        shell(command, &output);
        EXPECT_THAT(output, HasSubstr(std::string(plugin) + ": the output closed before the end: the report stops there"))
            << output;
        EXPECT_THAT(output, HasSubstr("exit status " + std::to_string(status))) << output;
    }
}

// An output that cannot take the report (a full disk) loses it: said, and never a pass.
TEST(ValidateOutput, AReportThatCannotBeWrittenIsNamedAndNeverPasses) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::string program = KELM_PANEL_HOST_PROGRAM;
    std::string output;
    EXPECT_EQ(shell(program + " validate " + KELM_HOST_PROBE_PATH + " --iterations 50 2>&1 >/dev/full", &output), 1);
    EXPECT_THAT(output, HasSubstr(std::string(KELM_HOST_PROBE_PATH) + ": the output could not be written (" +
                                  std::strerror(ENOSPC) + "): the report is lost from there"));
    output.clear();
    const std::string scenario = KELM_SOURCE_DIR "/sites/sample/scenarios/take.scenario";
    EXPECT_EQ(shell(program + " run " + scenario + " 2>&1 >/dev/full", &output), 1);
    EXPECT_THAT(output, HasSubstr(scenario + ": the output could not be written ("));
    EXPECT_THAT(output, HasSubstr("the transcript is lost from there"));
}

// A write past the file size limit (ulimit -f) fails as one to a full disk does: said, never taken
// for the component's crash, and never a pass.
TEST(ProgramOutput, AWriteStoppedByTheFileSizeLimitIsAFailedWrite) {
    kelm_temporary_site::TemporaryFolder folder("panel_host_output");
    const std::string limited = "ulimit -f 0; exec " + std::string(KELM_PANEL_HOST_PROGRAM);
    const std::string report = (folder.path() / "report").string();
    const std::string tooLarge = std::string(": the output could not be written (") + std::strerror(EFBIG) + ")";
    const std::string scenario = KELM_SOURCE_DIR "/sites/sample/scenarios/take.scenario";
    std::string output;
    EXPECT_EQ(shell("(" + limited + " run " + scenario + " 2>&1 >" + report + ")", &output), 1) << output;
    EXPECT_THAT(output, HasSubstr(scenario + tooLarge + ": the transcript is lost from there"));
    EXPECT_THAT(output, Not(HasSubstr("crashed")));

    output.clear();
    const std::string plugin = KELM_HOST_PROBE_PATH;
    EXPECT_EQ(shell("(" + limited + " validate " + plugin + " --iterations 50 2>&1 >" + report + ")", &output), 1)
        << output;
    EXPECT_THAT(output, HasSubstr(plugin + tooLarge + ": the report is lost from there"));

    // The checks' sites are files too: one that cannot be written fails its check, naming the file.
    output.clear();
    shell("(ulimit -f 0; " + std::string(KELM_PANEL_HOST_PROGRAM) + " validate " + plugin +
              " --iterations 50 2>&1; echo \"exit status $?\") | cat",
          &output);
    EXPECT_THAT(output, HasSubstr("exit status 1"));
    EXPECT_THAT(output, HasSubstr("2 FAIL  null host"));
    EXPECT_THAT(output, HasSubstr("site.xml: could not be written (" + std::string(std::strerror(EFBIG)) + ")"));
    EXPECT_THAT(output, Not(HasSubstr("crashed")));
}

// A scenario whose read fails is refused as bad input, never blamed on a component.
TEST_F(RunProgram, AScenarioWhoseReadFailsIsRefusedNotTakenForACrash) {
    if (!std::filesystem::is_regular_file("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
    scenario_ = folder_.path() / "failing.scenario";
    std::filesystem::create_symlink("/proc/self/mem", scenario_);
    std::string output;
    EXPECT_EQ(runProgram("run " + scenario_.string(), &output), 2) << output;
    EXPECT_THAT(output, HasSubstr(scenario_.string() + ": could not be read (" + std::strerror(EIO) + ")"));
    EXPECT_THAT(output, Not(HasSubstr("crashed")));
}
#endif

}  // namespace
