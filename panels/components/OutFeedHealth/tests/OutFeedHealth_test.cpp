// The clean-feed status lamp, driven as a key drives it: queue instances, destination, queue
// number, then queue revertives.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/OutFeedHealth";
// Each queue has its own device number, so the number in a sent "IR" or "IP" message shows which
// queue the lamp chose.
const int queue1 = 40;
const int queue2 = 41;
const int remote = 42;

SiteBuilder queueSite() {
    SiteBuilder site;
    site.instance("cfq1", queue1).instance("cfq2", queue2).instance("cfqremote", remote);
    return site;
}

std::string lampColour(const Component& lamp) { return lamp.property("1", "Queue_State", "colour.background"); }

struct LampCase {
    const char* queue;
    const char* dest;
    const char* colour;
    const char* status;
};

// Each case gets a new host and lamp, so no queue text or notification carries over from the one
// before.
TEST(OutFeedHealthLamp, ClassifiesTheDestinationInItsQueue) {
    const LampCase cases[] = {
        {"5,9,12", "9", "yellow", "CFStatus=InQ"},
        {"5,9,12", "5", "green", "CFStatus=Top"},
        {"5,9,12", "7", "grey", "CFStatus=NotInQ"},
        {"", "9", "grey", "CFStatus=NotInQ"},
    };
    for (const LampCase& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " / " + c.dest);
        TestHost host(queueSite().info(queue1, 12, c.queue).build());
        Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
        lamp.parent("instance=cfq1");
        // The destination has to precede the queue number, since a changed Dest sets the held
        // number to 0.
        lamp.parent(std::string("Dest=") + c.dest);
        lamp.parent("CFQslot=12");
        // The new number paints the waiting colour at once; the queue is only read when the 50
        // timer runs, well within the 100 advanced below.
        EXPECT_EQ(lampColour(lamp), "#737373");
        host.advance(100);

        EXPECT_THAT(lamp.sent(), Contains("IR 40 12 12"));
        EXPECT_EQ(lampColour(lamp), c.colour);
        // Exactly two notifications, the queue text before the verdict. A RemoteQueue would appear
        // only with a remote slot of 1 or more.
        EXPECT_THAT(lamp.notifications(), ElementsAre(std::string("Queue=") + c.queue, c.status));
    }
}

TEST(OutFeedHealthLamp, FollowsTheQueueAsItChanges) {
    TestHost host(queueSite().info(queue1, 12, "5,9").build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    lamp.parent("instance=cfq1");
    lamp.parent("Dest=9");
    lamp.parent("CFQslot=12");
    host.advance(100);
    ASSERT_EQ(lampColour(lamp), "yellow");

    // No command is sent to the lamp here: the slot's revertive alone makes it evaluate again.
    host.setSlot(queue1, 12, "9,5");
    host.runUntilIdle();
    EXPECT_EQ(lampColour(lamp), "green");
    host.setSlot(queue1, 12, "5");
    host.runUntilIdle();
    EXPECT_EQ(lampColour(lamp), "grey");
    EXPECT_TRUE(InOrder(lamp.notifications(), {"CFStatus=InQ", "Queue=9,5", "CFStatus=Top", "Queue=5", "CFStatus=NotInQ"}));
}

TEST(OutFeedHealthLamp, QueueNumbersAbove4096LiveOnTheSecondDevice) {
    // Slot 1 is filled on both devices with different queues. Reading it from the first device
    // would find "3", without destination 9, and turn the lamp grey instead of green.
    TestHost host(queueSite().info(queue2, 1, "9").info(queue1, 1, "3").info(queue2, 5000, "9").build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    lamp.parent("instance=cfq1");
    lamp.parent("instance2=cfq2");
    lamp.parent("Dest=9");
    // 4097 - 4096 = 1, so this is slot 1 of the second device.
    lamp.parent("CFQslot=4097");
    host.advance(100);
    EXPECT_THAT(lamp.sent(), Contains("IR 41 1 1"));
    EXPECT_EQ(lampColour(lamp), "green");

    // Slot 1 of the first device is another queue.
    lamp.takeSent();
    const size_t before = lamp.notifications().size();
    host.setSlot(queue1, 1, "7");
    host.runUntilIdle();
    // The slot number matches but the device is not the one registered, so the lamp neither stores
    // the text nor notifies.
    EXPECT_EQ(lamp.notifications().size(), before);

    // The lamp reads numbers past 8192 from the second device as well.
    lamp.parent("CFQslot=9096");
    host.advance(100);
    // 9096 - 4096 = 5000: the second device's range is open-ended and does not wrap at 8192.
    EXPECT_THAT(lamp.takeSent(), Contains("IR 41 5000 5000"));
    EXPECT_EQ(lampColour(lamp), "green");
}

TEST(OutFeedHealthLamp, OnTopNeedsTheRemoteQueueToo) {
    TestHost host(queueSite().info(queue1, 12, "9,4").info(remote, 30, "8").build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    lamp.parent("instance=cfq1");
    lamp.parent("RemoteCFQinstance=cfqremote");
    // RemoteDest only stores its number and triggers no evaluation, so it is given before the
    // queues are read.
    lamp.parent("RemoteDest=6");
    lamp.parent("RemoteCFQslot=30");
    lamp.parent("Dest=9");
    lamp.parent("CFQslot=12");
    // Covers both timers, 50 for the local queue and 100 for the remote one.
    host.advance(200);
    EXPECT_THAT(lamp.sent(), Contains("IR 42 30 30"));
    // Destination 9 tops the local queue, but the remote top is 8 and not 6, so it counts only as
    // waiting.
    EXPECT_EQ(lampColour(lamp), "yellow");
    EXPECT_THAT(lamp.notifications(), Contains("RemoteQueue=8"));

    // Only the remote text changes. The lamp combines it with the local text it kept, "9,4", and
    // both tops now match.
    host.setSlot(remote, 30, "6,8");
    host.runUntilIdle();
    EXPECT_EQ(lampColour(lamp), "green");
    EXPECT_THAT(lamp.notifications(), Contains("RemoteQueue=6,8"));
}

TEST(OutFeedHealthLamp, RegistersOnlyForNewQueueNumbers) {
    TestHost host(queueSite().info(queue1, 12, "9").build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    // The queue number before the instance: the instance's own timer still registers it.
    lamp.parent("Dest=9");
    lamp.parent("CFQslot=12");
    lamp.parent("instance=cfq1");
    host.advance(100);
    EXPECT_THAT(lamp.takeSent(), Contains("IR 40 12 12"));

    lamp.parent("CFQslot=12");
    host.advance(100);
    // An unchanged number starts no timer, so neither a registration nor a poll goes out.
    EXPECT_THAT(lamp.takeSent(), IsEmpty());

    // A new destination forgets the queue number, so the same number counts as new again.
    lamp.parent("Dest=5");
    lamp.parent("CFQslot=12");
    host.advance(100);
    EXPECT_THAT(lamp.takeSent(), Contains("IR 40 12 12"));
    // The slot still holds "9", which does not contain the new destination 5.
    EXPECT_EQ(lampColour(lamp), "grey");

    // Only the command name matters; the value is not read.
    lamp.parent("rePollQ=anything");
    const std::vector<std::string> poll = lamp.takeSent();
    ASSERT_FALSE(poll.empty());
    // The poll leaves directly from the command, without the host's time being advanced.
    EXPECT_EQ(poll.front(), "IP 40 12 12");
}

// A key sends rePollQ on its press, often right after a new queue number: the poll asks for the
// new number's slot though its registration waits for the timer, and the host answers nothing yet.
TEST(OutFeedHealthLamp, RePollAsksForTheQueueNumberHeldNowRegisteredOrNot) {
    TestHost host(queueSite().info(queue1, 12, "9").info(queue2, 1, "9").build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    lamp.parent("instance=cfq1");
    lamp.parent("instance2=cfq2");
    lamp.parent("Dest=9");
    lamp.parent("CFQslot=12");
    host.advance(100);
    // Clears the first queue's messages so that the checks below see only those of the new number.
    lamp.takeSent();

    lamp.parent("CFQslot=4097");
    lamp.parent("rePollQ=4097");
    // No time has passed since the new number, so this poll comes from the command and not from
    // the timer.
    EXPECT_THAT(WithPrefix(lamp.takeSent(), "IP "), ElementsAre("IP 41 1 1"));
    // Slot 1 of device 41 is not registered yet, so the poll brings no revertive and the lamp
    // keeps its waiting colour.
    EXPECT_THAT(host.unansweredPolls(), ElementsAre(lamp.path() + ": IP 41 1 1"));
    EXPECT_EQ(lampColour(lamp), "#737373");
    host.advance(100);
    // The timer registers first and then polls again; this second poll is the one that gets the
    // queue text and turns the lamp green.
    EXPECT_TRUE(InOrder(lamp.takeSent(), {"IR 41 1 1", "IP 41 1 1"}));
    EXPECT_EQ(lampColour(lamp), "green");

    // A new destination forgets the queue number: there is no slot to ask for.
    lamp.parent("Dest=5");
    lamp.parent("rePollQ=0");
    EXPECT_THAT(WithPrefix(lamp.takeSent(), "IP "), IsEmpty());
}

TEST(OutFeedHealthLamp, SaysNoQueueWithoutDeviceOrNumber) {
    // Three ways to have no queue: a number that is no slot, a device that resolved to 0, and a
    // second device never given, still -1.
    const struct {
        const char* instance;
        const char* slot;
    } cases[] = {
        {"cfq1", "0"},
        {"unknown", "12"},   // the host does not know the instance: device 0
        {"cfq1", "5000"},    // above 4096 without a second device
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.instance) + " / " + c.slot);
        TestHost host(queueSite().info(queue1, 12, "9").build());
        Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
        lamp.parent(std::string("instance=") + c.instance);
        lamp.parent("Dest=9");
        lamp.parent(std::string("CFQslot=") + c.slot);
        host.advance(100);
        // The no-queue colour equals the waiting colour, so the event is what tells the two states
        // apart.
        EXPECT_THAT(lamp.notifications(), Contains("CFStatus=NoCF"));
        EXPECT_EQ(lampColour(lamp), "#737373");
        // Nothing may be registered on a device or slot that does not exist.
        EXPECT_THAT(WithPrefix(lamp.sent(), "IR "), IsEmpty());
    }
}

TEST(OutFeedHealthLamp, AnswersItsQueries) {
    TestHost host(queueSite().build());
    Component& lamp = host.create(KELM_PLUGIN_PATH, folder);
    lamp.parent("instance=cfq1");
    lamp.parent("Dest=9");
    lamp.parent("CFQslot=12");
    lamp.parent("index=0");  // a key's parameter the lamp does not take
    // The settings come in the order the constructor lists them. Those never given show their
    // initial values, empty for an instance and -1 for a number.
    EXPECT_EQ(lamp.parent("return=all"),
              "instance=cfq1\ninstance2=\nCFQslot=12\nDest=9\nRemoteCFQinstance=\nRemoteCFQslot=-1\nRemoteDest=-1");
    // Asking for a single setting by name gives an empty answer, although return=all lists it.
    EXPECT_EQ(lamp.parent("return=CFQslot"), "");
    EXPECT_EQ(lamp.parent("_events"), "notify=*");
    EXPECT_EQ(lamp.parent("_commands"), "myParam=[value]");
    EXPECT_THAT(lamp.sent(), Not(Contains(::testing::HasSubstr("index"))));
}

}  // namespace
