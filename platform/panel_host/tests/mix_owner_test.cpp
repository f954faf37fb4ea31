/*
 * Drives a MixOwnerModel attached to device 60 with writes sent by a test driver, then reads the
 * slot back from the host's device table. An edit changes one member of the comma-separated list
 * held in the slot, and a registered driver gets the whole new list back as a revertive. Text that
 * is no edit leaves both the slot and the log untouched.
 */
#include "driver_component.h"
#include "panel_host/mix_owner.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>

namespace panel_host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(MixOwnerModel, AppliesEditsAndAnswersWithTheNewList) {
    const struct {
        const char* edit;
        const char* list;  // the slot afterwards; null: not an edit, no answer
    } cases[] = {
        {"+12", "3,7,12"},
        {"+3", "3,7"},     // already a member: rewritten as it was
        {"-3", "7"},
        {"-9", "3,7"},     // not a member
        {"+0", nullptr},
        {"+x", nullptr},
        {"-", nullptr},
        {"3,7,9", nullptr},  // a list written over the owner is no edit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // A fresh host for each case, so every edit starts from "3,7" and the log holds only that
        // case's answers.
        TestHost host(SiteBuilder().info(60, 4, "3,7").build());
        Drivers drivers(host);
        host.attachModel(60, std::make_shared<MixOwnerModel>());
        host.create("driver", "components/drv", "mix");
        drivers[0].send("IR 60 4 4");
        drivers[0].send(std::string("IW 60 '") + c.edit + "' 4 0");
        host.runUntilIdle();

        std::string slot;
        ASSERT_TRUE(host.devices().slot(60, 4, &slot));
        if (c.list) {
            EXPECT_EQ(slot, c.list);
            // atoi stops at the first comma, so the revertive's number is the first member: 3 for
            // "3,7,12". Exactly one answer is expected, even when the edit leaves the list as it
            // was.
            EXPECT_THAT(drivers[0].log, ElementsAre(std::string("revertive 60 4 ") +
                                                    std::to_string(std::atoi(c.list)) + " '" + c.list + "'"));
        } else {
            EXPECT_EQ(slot, "3,7");
            EXPECT_THAT(drivers[0].log, IsEmpty());
        }
    }
}

TEST(MixOwnerModel, AnEmptySlotTakesItsFirstMember) {
    TestHost host(SiteBuilder().build());
    Drivers drivers(host);
    host.attachModel(60, std::make_shared<MixOwnerModel>());
    host.create("driver", "components/drv", "mix");
    drivers[0].send("IW 60 '+5' 9 0");
    drivers[0].send("IW 60 '+6' 9 0");
    // The slot goes from "5" to "5,6" and then to "6".
    drivers[0].send("IW 60 '-5' 9 0");
    std::string slot;
    ASSERT_TRUE(host.devices().slot(60, 9, &slot));
    EXPECT_EQ(slot, "6");
}

}  // namespace
}  // namespace panel_host::testing
