/*
 * Sends text commands to a control device and checks what QueueKeeperModel makes of them in the
 * slots of two queue devices. Each queue is a comma-separated list in one slot, top first. The
 * model is attached to the control device's command slot and writes the resulting list to the
 * queue's slot, where registered drivers see it. The tests keep a shared pointer to the model to
 * read which commands it took or refused.
 */
#include "driver_component.h"
#include "panel_host/queue_keeper.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>

namespace panel_host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The commands below spell these device numbers out as 40 and 60, so a change here must be made
// there too.
const int queue1 = 40;
const int queue2 = 41;
const int control = 60;

// Starting from "5,7,3", A appends, R removes, N puts an entry second, moving it if already
// queued, and S swaps the first two.
TEST(QueueKeeperModel, CarriesOutQueueCommands) {
    const struct {
        const char* command;
        const char* queue;  // slot 12 afterwards
    } cases[] = {
        {"A 12 13 9", "5,7,3,9"},
        {"A 12 0 7", "5,7,3"},   // already queued: rewritten as it was
        {"R 12 13 7", "5,3"},
        {"R 12 13 8", "5,7,3"},
        {"N 12 13 3", "5,3,7"},
        {"N 12 13 659", "5,659,7,3"},
        {"N 12 13 5", "5,7,3"},  // the top made next is the top again
        {"S 12 13", "7,5,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TestHost host(SiteBuilder().info(queue1, 12, "5,7,3").build());
        Drivers drivers(host);
        auto keeper = std::make_shared<QueueKeeperModel>(queue1, queue2);
        host.attachModel(control, keeper, QueueKeeperModel::commandSlot);
        host.create("driver", "components/drv", "panel");
        drivers[0].send("IR 40 12 12");
        drivers[0].send(std::string("IW 60 '") + c.command + "' 20 0");
        host.runUntilIdle();

        std::string queue;
        ASSERT_TRUE(host.devices().slot(queue1, 12, &queue));
        EXPECT_EQ(queue, c.queue);
        EXPECT_THAT(drivers[0].log, ElementsAre(::testing::EndsWith(std::string("'") + c.queue + "'")));
        EXPECT_THAT(keeper->commands(), ElementsAre(c.command));
        // A null text pointer asks only whether the slot exists.
        EXPECT_FALSE(host.devices().slot(control, 20, nullptr)) << "the keeper takes its commands";
    }
}

// The first device holds queues 1 to 4096 and the second 4097 to 8192, so queue 5000 lands in slot
// 5000 - 4096 = 904 and 8193 is one too many.
TEST(QueueKeeperModel, SplitsQueueNumbersOverThePairAndRefusesTheRest) {
    TestHost host(SiteBuilder().build());
    auto keeper = std::make_shared<QueueKeeperModel>(queue1, queue2);
    host.attachModel(control, keeper, QueueKeeperModel::commandSlot);
    Drivers drivers(host);
    host.create("driver", "components/drv", "panel");
    drivers[0].send("IW 60 'A 5000 5001 9' 20 0");
    drivers[0].send("IW 60 'N 4096 0 4' 20 0");
    for (const char* bad : {"N -1 0 659", "S 0 0", "A 8193 0 9", "A 12 13 0", "A 12 13", "X 12 13 4",
                            "A 12 13 4 5", "", "R twelve 13 4"}) {
        drivers[0].send(std::string("IW 60 '") + bad + "' 20 0");
    }
    host.runUntilIdle();

    std::string text;
    ASSERT_TRUE(host.devices().slot(queue2, 904, &text));
    EXPECT_EQ(text, "9");
    ASSERT_TRUE(host.devices().slot(queue1, 4096, &text));
    EXPECT_EQ(text, "4");
    // One refusal for each of the nine bad commands, the empty one included.
    EXPECT_EQ(keeper->refused().size(), 9u);
    // The malformed commands naming queue 12 must not have created its slot.
    EXPECT_FALSE(host.devices().slot(queue1, 12, nullptr));
    EXPECT_THAT(host.violations(), IsEmpty());
}

}  // namespace
}  // namespace panel_host::testing
