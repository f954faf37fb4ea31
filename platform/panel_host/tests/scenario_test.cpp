#include "scenario.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace panel_host {
namespace {

using ::testing::HasSubstr;

class ScenarioTest : public ::testing::Test {
protected:
    // A scenario file beside the sample site's own, so "site .." finds the site.
    int play(const std::string& text) {
        path_ = std::filesystem::path(KELM_SOURCE_DIR "/sites/sample/scenarios") /
                ("test-" + std::to_string(::getpid()) + ".scenario");
        std::ofstream(path_) << text;
        out_.str("");
        err_.str("");
        RunOptions options;
        options.quiet = true;
        return runScenario(path_, options, out_, err_);
    }
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScenarioTest, TheSampleTakePasses) {
    RunOptions options;
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(KELM_SOURCE_DIR "/sites/sample/scenarios/take.scenario", options, out, err), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("take  < RC 5 3 12 ',' 0"));
    EXPECT_THAT(out.str(), HasSubstr("take/CHILD  < AS"));
}

TEST_F(ScenarioTest, TheFirstUnmetExpectationStopsTheRun) {
    const std::string head = "site ..\ncreate p kelmHostProbe components/hostProbe\nparent p instance=rtr\n";
    struct Case {
        std::string steps;
        int status;
        std::string message;
    } cases[] = {
        {"expect sent p RR 5 1 99\n", 1, ":4: expectation not met: expect sent p RR 5 1 99"},
        {"advance 10\nexpect sent p RR 5 1 16\n", 1, "p sent since the last step: nothing"},
        {"expect property p 1 TALLY text CAM\n", 1, "the property is '---'"},
        {"expect silent p\n", 1, "it sent 3 commands"},
        {"expect crosspoint 5 12 1\n", 1, "it is 4"},
        {"expect slot 28 1 Studio B\n", 1, "the slot holds 'Studio A'"},
        {"press nobody 1 TAKE\n", 2, "no component 'nobody'"},
        {"frobnicate p\n", 2, "step not understood"},
        {"instance late 1\n", 2, "must come before the first component"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play(head + c.steps + "expect sent p never reached\n"), c.status) << c.steps;
        EXPECT_THAT(err_.str(), HasSubstr(c.message)) << c.steps;
    }
}

TEST_F(ScenarioTest, MatchesPatternsStubsAndDeliveryOptions) {
    EXPECT_EQ(play("site ..\n"
                   "option nested\n"
                   "stub vesklabel\n"
                   "create p kelmHostProbe components/hostProbe\n"
                   "expect sent-like p PS '1' '*default.kelm_ui'\n"
                   "parent p return=all\n"
                   "expect answer instance=\\ndest=0\\nsource=0\n"
                   "type p 1 KBD CAM 9\n"
                   "expect sent p TP 'add=CAM 9' '1' 'LIST'\n"
                   "name 5 0 1 CAMERA 1\n"
                   "expect silent p\n"
                   "press p 1 TAKE\n"
                   "expect notify p take=0\n"
                   "destroy p\n"
                   "expect no-violations\n"),
              0)
        << err_.str();
}

}  // namespace
}  // namespace panel_host
