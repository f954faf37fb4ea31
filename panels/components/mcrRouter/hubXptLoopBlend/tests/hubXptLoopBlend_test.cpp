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

// A member picked in the list of one mix names nothing in another: when the panel gives another
// slot or another mix device, the pick is forgotten (REMOVE falls back to the panel's source) and
// no edit is written until the new mix's members have been read.
TEST(hubXptLoopBlend, APickStaysWithTheMixItWasMadeIn) {
    const struct {
        const char* change;
        const char* source;  // the panel's source, or none
        int device;
        int slot;
        const char* picked;  // in the new mix's list
        std::vector<std::string> afterRead;
    } cases[] = {
        {"dest=5", nullptr, 60, 5, "MIC 9", {"IW 60 '-9' 5 0"}},
        {"instance=mix2", nullptr, 61, 4, "LINE 9", {"IW 61 '-9' 4 0"}},
        {"dest=5", "source=12", 60, 5, nullptr, {"IW 60 '-12' 5 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.change) + (c.source ? std::string(", ") + c.source : ""));
        TestHost host(mixSite().info(mix, 5, "7,9").info(61, 4, "7,9").name(61, 0, 9, "LINE 9").build());
        host.attachModel(mix, std::make_shared<MixOwnerModel>());
        Component& blend = onSlot(host);
        if (c.source) blend.parent(c.source);
        ASSERT_TRUE(blend.select("1", "LB_MIX", "MIC 7"));

        blend.parent(c.change);
        EXPECT_THAT(members(blend), IsEmpty()) << "the mix before is no longer shown";
        blend.click("1", "REMOVE");
        blend.click("1", "ADD");
        blend.event("1", "LB_MIX", "selection=MIC 3");  // still on its way from the old list
        EXPECT_THAT(WithPrefix(blend.takeSent(), "IW "), IsEmpty());
        if (c.source) {
            // With the panel's source there is a member to take out, but not before the mix is read.
            EXPECT_THAT(blend.debug(),
                        Contains(::testing::HasSubstr("REMOVE refused: waits for the members of mix slot")));
        }

        host.advance(50);
        ASSERT_FALSE(members(blend).empty());
        blend.takeSent();
        if (c.picked) {
            blend.click("1", "REMOVE");
            EXPECT_THAT(WithPrefix(blend.takeSent(), "IW "), IsEmpty()) << "MIC 7 was picked in another mix";
            ASSERT_TRUE(blend.select("1", "LB_MIX", c.picked));
        }
        blend.click("1", "REMOVE");
        EXPECT_THAT(WithPrefix(blend.takeSent(), "IW "), ElementsAreArray(c.afterRead));
        std::string first;
        host.devices().slot(mix, 4, &first);
        EXPECT_EQ(first, "3,7") << "the first mix keeps its members";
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
    EXPECT_THAT(blend.sent(), Contains("IU 60")) << "the first device's slot is let go";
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
