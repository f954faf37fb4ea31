// The network list from the allowed-networks text, and the plan of the shown network's page.
#include "model_fixture.h"

namespace {

using namespace tarnmoor;
using tarnmoor_test::ModelTest;

class NetworkPage : public ModelTest {
protected:
    // Keeps the order of the plan, so comparing the result also checks the sorting.
    static std::vector<int> ids(const NetworkListPlan& plan)
    {
        std::vector<int> result;
        for (const Network* n : plan.items) {
            result.push_back(n->GetId());
        }
        return result;
    }
};

// "MASTER" allows every network but only in capitals, as "master" gives an empty list. In
// "x,2,,3.5, 4" the unusable entries are skipped without losing the 2, and the model has no
// network 4. Workstation 218 gets networks 11 and 12 in addition to those named in the text.
TEST_F(NetworkPage, AllowedTextDecidesTheListInIdOrder)
{
    const struct {
        const char* text;
        int workstation;
        std::vector<int> expected;
    } cases[] = {
        {"MASTER", 7, {1, 2, 3, 11, 12}},
        {"3,1", 7, {1, 3}},
        {"x,2,,3.5, 4", 7, {2}},
        {"2", 218, {2, 11, 12}},
        {"master", 7, {}},
        {"", 7, {}},
        {"99", 7, {}},
    };
    for (const auto& c : cases) {
        const NetworkListPlan plan = PlanNetworkList(config, c.text, "", c.workstation, nullptr);
        EXPECT_EQ(ids(plan), c.expected) << c.text;
        EXPECT_EQ(plan.selectFirst, plan.items.empty() ? nullptr : plan.items.front()) << c.text;
    }
}

// The third argument is the text applied last. A reload clears it, so the same text is then
// applied again to the new model.
TEST_F(NetworkPage, SameTextTwiceChangesNothingUnlessClearedByReload)
{
    EXPECT_TRUE(PlanNetworkList(config, "1,3", "1,3", 7, north).unchanged);
    EXPECT_FALSE(PlanNetworkList(config, "1,3", "", 7, north).unchanged);
    EXPECT_FALSE(PlanNetworkList(config, "", "", 7, north).unchanged) << "an empty text is always applied";
}

TEST_F(NetworkPage, ShownNetworkIsDroppedWhenNoLongerAllowed)
{
    // Network 1 is shown but not in the new text. Its replacement is network 2, the lowest id,
    // although 3 is named first.
    NetworkListPlan plan = PlanNetworkList(config, "3,2", "1", 7, north);
    EXPECT_TRUE(plan.dropShown);
    ASSERT_NE(plan.selectFirst, nullptr);
    EXPECT_EQ(plan.selectFirst->GetId(), 2);

    plan = PlanNetworkList(config, "1,2", "1", 7, north);
    EXPECT_FALSE(plan.dropShown);
    EXPECT_EQ(plan.selectFirst, nullptr) << "a shown network stays shown";

    plan = PlanNetworkList(config, "", "1", 7, north);
    EXPECT_TRUE(plan.dropShown);
    EXPECT_EQ(plan.selectFirst, nullptr);
}

TEST_F(NetworkPage, PagePlanFillsRowsGroupsPollsAndPicture)
{
    platform(3).SetSelected(true);
    north->GetGroups("Studio");
    const NetworkPagePlan plan = PlanNetworkPage(north, "/site/root");
    EXPECT_TRUE(plan.networkShown);
    EXPECT_EQ(plan.pinSlotToPoll, 2101);
    EXPECT_EQ(plan.groupItems, (std::vector<wxString>{"ALL", "Pair"}));
    // Rows are indexed by position minus one. The model has no platform at position 2, so entry 1
    // stays without a value instead of the rows closing up.
    ASSERT_TRUE(plan.rows[0].has_value());
    EXPECT_EQ(plan.rows[0]->label, "North FM");
    EXPECT_EQ(plan.rows[0]->position, 1);
    EXPECT_EQ(plan.rows[0]->buttonColour, colour::kPlatformUnselected);
    EXPECT_FALSE(plan.rows[1].has_value());
    ASSERT_TRUE(plan.rows[2].has_value());
    EXPECT_EQ(plan.rows[2]->buttonColour, colour::kPlatformSelected);
    using Range = std::pair<int, int>;
    // One inner list per platform and one range per switch, ten slots wide: switch 11 is polled as
    // 110 to 119 and switch 32 as 320 to 329.
    EXPECT_EQ(plan.pollTransactions,
              (std::vector<std::vector<Range>>{{{110, 119}, {120, 129}}, {{310, 319}, {320, 329}}}));
    EXPECT_EQ(plan.picturePath, "/site/root/panels/qvradiopel_01.jpg");
    // The number is padded to two digits at least: 1 gives 01, while 123 is kept whole.
    EXPECT_EQ(StudioPicturePath("/r", 123), "/r/panels/qvradiopel_123.jpg");

    const NetworkPagePlan none = PlanNetworkPage(nullptr, "/site/root");
    EXPECT_FALSE(none.networkShown);
    EXPECT_EQ(none.pinSlotToPoll, 0);
    EXPECT_TRUE(none.groupItems.empty());
    for (const auto& row : none.rows) {
        EXPECT_FALSE(row.has_value());
    }
    EXPECT_TRUE(none.picturePath.empty());
}

// The argument is the page showing now, and the result is the other one. While the list is up, the
// platform page and group items are disabled; flipping back enables them again.
TEST(NetworkSwitcher, ChangeNetworkFlipsNameAndList)
{
    const NetworkSwitcherFlip toList = FlipNetworkSwitcher(0);
    EXPECT_EQ(toList.page, 1);
    EXPECT_FALSE(toList.platformPageEnabled);
    EXPECT_FALSE(toList.groupItemsEnabled);
    const NetworkSwitcherFlip back = FlipNetworkSwitcher(1);
    EXPECT_EQ(back.page, 0);
    EXPECT_TRUE(back.platformPageEnabled);
    EXPECT_TRUE(back.groupItemsEnabled);
}

TEST(NetworkPageAudit, WarnsAboutUnreachableSlots)
{
    // This test has no fixture, so it starts wx itself. Declared before config, it is also shut
    // down after config is destroyed.
    wxInitializer wx;
    Configuration config;
    ASSERT_TRUE(config.LoadFromText(R"(<radiopel><workstations><workstation number="1097"/>
        <workstation number="1096"/></workstations><networks><network id="101" name="Far"/><network id="100"/>
        </networks></radiopel>)"));
    // Workstation 1096 and network 100 are the last numbers that pass without a warning; 1097 and
    // 101 are one too high. The third warning concerns 1234, the number passed in, which the model
    // does not list.
    const std::vector<wxString> lines = AuditLoadedModel(config, 1234);
    // Stops the test before the lines are indexed if there are fewer than three.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].Contains("workstation 1097") && lines[0].Contains("slot 4097"));
    EXPECT_TRUE(lines[1].Contains("workstation 1234"));
    EXPECT_TRUE(lines[2].Contains("network 101 (Far) has no PIN slot"));
}

}  // namespace
