// The mix editor on mix slot 4 of mix infodriver 60, whose database 0 names the sources. The
// simulator's mix owner applies the edits the component writes, as the real owner does.
#include "panel_host/mix_owner.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace panel_host;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const char* const folder = "components/mcrRouter/hubXptLoopBlend";
const int mix = 60;

SiteBuilder mixSite(const std::string& members = "3,7") {
    SiteBuilder site;
    site.instance("mix", mix).instance("mix2", 61);
    site.name(mix, 0, 3, "MIC 3").name(mix, 0, 7, "MIC 7").name(mix, 0, 9, "MIC 9").name(mix, 0, 12, "MIC 12");
    site.info(mix, 4, members);
    return site;
}

Component& onSlot(TestHost& host, const std::string& dest = "4") {
    Component& blend = host.create(KELM_PLUGIN_PATH, folder);
    blend.parent("instance=mix");
    blend.parent("dest=" + dest);
    host.advance(50);
    return blend;
}

std::vector<std::string> members(const Component& blend) { return blend.control("1", "LB_MIX")->items; }

TEST(hubXptLoopBlend, ShowsTheMembersByNameInSlotOrder) {
    const struct {
        const char* slot;
        std::vector<std::string> names;
    } cases[] = {
        {"3,7", {"MIC 3", "MIC 7"}},
        {"7,3", {"MIC 7", "MIC 3"}},
        {"", {}},
        {"12,,x,9", {"MIC 12", "MIC 9"}},  // items that name no source are left out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        TestHost host(mixSite(c.slot).build());
        Component& blend = onSlot(host);
        EXPECT_THAT(blend.sent(), Contains("IR 60 4 4"));
        EXPECT_THAT(blend.sent(), Contains("IP 60 4 4"));
        EXPECT_THAT(members(blend), ElementsAreArray(c.names));
    }
}

TEST(hubXptLoopBlend, AddsTheSelectedSourceAndRemovesThePickedMember) {
    TestHost host(mixSite().build());
    host.attachModel(mix, std::make_shared<MixOwnerModel>());
    Component& blend = onSlot(host);

    blend.parent("source=12");
    ASSERT_TRUE(blend.click("1", "ADD"));
    EXPECT_THAT(WithPrefix(blend.sent(), "IW "), ElementsAre("IW 60 '+12' 4 0"));
    EXPECT_THAT(members(blend), ElementsAre("MIC 3", "MIC 7", "MIC 12"));

    ASSERT_TRUE(blend.select("1", "LB_MIX", "MIC 3"));
    blend.takeSent();
    ASSERT_TRUE(blend.click("1", "REMOVE"));
    EXPECT_THAT(WithPrefix(blend.takeSent(), "IW "), ElementsAre("IW 60 '-3' 4 0"));
    EXPECT_THAT(members(blend), ElementsAre("MIC 7", "MIC 12"));
}

TEST(hubXptLoopBlend, WritesOnlyWhatNamesAMemberOfAMix) {
    struct Case {
        const char* dest;
        std::vector<std::string> steps;  // parent texts, or "select:<name>" for a list pick
        const char* key;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"4", {"source=0"}, "ADD", {}},
        {"0", {"source=12"}, "ADD", {}},
        {"4", {}, "REMOVE", {}},                      // nothing picked yet
        {"4", {"source=9"}, "REMOVE", {"IW 60 '-9' 4 0"}},  // the panel's source counts as picked
        {"4", {"source=9", "select:MIC 7"}, "REMOVE", {"IW 60 '-7' 4 0"}},
        {"4", {"source=9", "select:GHOST"}, "REMOVE", {}},  // a name the mix device does not know
        {"0", {"source=9"}, "REMOVE", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " on slot " + c.dest);
        TestHost host(mixSite().build());
        Component& blend = onSlot(host, c.dest);
        for (const std::string& step : c.steps) {
            if (step.rfind("select:", 0) == 0) {
                blend.event("1", "LB_MIX", "selection=" + step.substr(7));
            } else {
                blend.parent(step);
            }
        }
        ASSERT_TRUE(blend.click("1", c.key));
        EXPECT_THAT(WithPrefix(blend.sent(), "IW "), ElementsAreArray(c.written));
    }
}

TEST(hubXptLoopBlend, ActsOnReleaseOnly) {
    TestHost host(mixSite().build());
    Component& blend = onSlot(host);
    blend.parent("source=12");
    blend.press("1", "ADD");
    EXPECT_THAT(WithPrefix(blend.sent(), "IW "), IsEmpty());
    blend.release("1", "ADD");
    EXPECT_THAT(WithPrefix(blend.sent(), "IW "), ElementsAre("IW 60 '+12' 4 0"));
}

TEST(hubXptLoopBlend, FollowsTheSlotAndTheDeviceItIsGiven) {
    TestHost host(mixSite().info(mix, 5, "9").info(61, 5, "12").name(61, 0, 12, "LINE 12").build());
    Component& blend = onSlot(host);
    ASSERT_THAT(members(blend), ElementsAre("MIC 3", "MIC 7"));

    blend.parent("dest=5");
    host.advance(50);
    EXPECT_THAT(members(blend), ElementsAre("MIC 9"));
    // The old slot is no longer watched.
    host.setSlot(mix, 4, "12");
    host.runUntilIdle();
    EXPECT_THAT(members(blend), ElementsAre("MIC 9"));

    blend.parent("instance=mix2");
    host.advance(50);
    EXPECT_THAT(blend.sent(), Contains("IR 61 5 5"));
    EXPECT_THAT(members(blend), ElementsAre("LINE 12"));
}

TEST(hubXptLoopBlend, AnswersItsQueriesAndTracesTheSource) {
    TestHost host(mixSite().build());
    Component& blend = onSlot(host);
    blend.parent("source=9");
    EXPECT_THAT(blend.debug(), Contains("hubXptLoopBlend  iSce=9 iSelected = 9"));
    EXPECT_EQ(blend.parent("return=all"), "dest=4\nsource=9");
    EXPECT_EQ(blend.parent("return=dest"), "");
    EXPECT_EQ(blend.parent("_events"), "");
    EXPECT_EQ(blend.parent("_commands"), "");
    EXPECT_THAT(WithPrefix(blend.sent(), "HN "), IsEmpty());
}

}  // namespace
