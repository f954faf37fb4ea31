#include "panel_host/group_selector.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A root panel that places a group selector; the selector's events reach the root as HN.
TEST(GroupSelectorStandIn, FirstKeyReleaseReportsTheLastPage) {
    Site site = SiteBuilder().layout("components/groups/layouts/p.kelm_ui", "stub Sce_Groups Sce_Groups\n").build();
    panel_host::testing::TestHost host(site);
    host.registerStub("Sce_Groups", groupSelectorStandIn());
    Component& panel = host.showRootPanel("components/groups/layouts/p.kelm_ui");
    Component& groups = panel.child("Sce_Groups");

    groups.parent("button.1=pressed");
    // Neither the press nor a page offset reports anything; only the release does.
    groups.parent("pageoffset=10000");
    EXPECT_THAT(groups.notifications(), IsEmpty());
    groups.parent("button.1=released");
    groups.parent("page=7");
    groups.parent("button.1=released");
    // "page" without a value leaves the page at 7, so the next release reports 7 again.
    groups.parent("page");
    groups.parent("button.1=released");
    EXPECT_THAT(groups.notifications(), ElementsAre("index=1", "index=7", "index=7"));
    EXPECT_THAT(host.violations(), IsEmpty());
}

}  // namespace
