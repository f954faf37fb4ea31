// The fixture every plug-in's tests use (target panel_host_testing):
//
//     using namespace panel_host;
//     Site site = SiteBuilder().router(5, 16, 16).instance("rtr", 5).build();
//     testing::TestHost host(site);
//     Component& take = host.create(KELM_PLUGIN_PATH, "components/mcrRouter/hubCommitRevert");
//     take.parent("instance=rtr");
//     host.advance(300);
//     take.click("1", "TAKE");
//     EXPECT_THAT(take.sent(), Contains("RC 5 1 12 ',' 0"));
//
// TestHost works in the first panels root while it lives (so the library finds layout lists),
// prints the transcript when the test has failed, and fails the test when a component broke
// the host contract (reply buffers, "AS" last) or a layout it showed has a fault.
#pragma once

#include "panel_host/host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace panel_host::testing {

class TestHost : public Host {
public:
    explicit TestHost(Site site, HostOptions options = {});
    ~TestHost();

private:
    std::optional<ScopedWorkingDirectory> workingDirectory_;
};

// Passes when expected appears in actual as a subsequence (in this order, other texts between).
::testing::AssertionResult InOrder(const std::vector<std::string>& actual,
                                   const std::vector<std::string>& expected);

// The commands of actual that begin with prefix ("RC ", "TP 'text=").
std::vector<std::string> WithPrefix(const std::vector<std::string>& actual, const std::string& prefix);

}  // namespace panel_host::testing
