// The clean-feed queue manager as a package panel drives it: instances, levels and the package,
// the package slot, its queue and lock revertives, a queue keeper that carries out the requests
// on slot 20, the operator's buttons, and the desk's monitoring resources.
#include "panel_host/queue_keeper.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::Each;
using ::testing::Eq;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const char* const folder = "components/mcrRouter/hubXptFeedLineKeeper";

const int router = 5;
const int nameRouter = 6;
const int packages = 30;
// Queue numbers are split at 4096 over two devices: number 100 is slot 100 of the first, and 5000
// is slot 5000 - 4096 = 904 of the second. The locks and the audio-desk values follow the same
// split.
const int queue1 = 40;
const int queue2 = 41;
const int lock1 = 44;
const int lock2 = 45;
const int control = 60;
const int desk1 = 70;
const int desk2 = 71;

const int workstation = 3;
const int delec1 = 20;
const int delec2 = 21;
// A router destination, the last number in "RC 5 3 30". It only happens to equal the device number
// of the packages infodriver.
const int deskMonitor = 30;

// A package level list with its two queue numbers at levels 6 and 7 (items 5 and 6).
std::string packageWithQueues(int queue, int queue2, int sdhd1 = 0, int sdhd2 = 0) {
    std::vector<std::string> items(19, "0");
    items[5] = std::to_string(queue);
    items[6] = std::to_string(queue2);
    // Levels count from 1, so the SDHD levels 15 and 16 that place() sets are items 14 and 15.
    // They stay "0" unless a test passes them.
    items[14] = std::to_string(sdhd1);
    items[15] = std::to_string(sdhd2);
    std::string text;
    // The comma depends on the text so far being non-empty, which holds from the second item on
    // because no item is an empty string.
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// Package 3 has its queue on the first device, package 4 (5000 and 5001) on the second, and
// package 8 has none. The two parameters are the desk's monitor slots, given unsplit, so that a
// test can move them to the second desk device or on top of other slots.
SiteBuilder feedSite(const std::string& lawoC = "150", const std::string& lawoD = "151") {
    SiteBuilder site;
    site.router(router, 16, 900)
        .name(nameRouter, 1, 100, "CF MAIN")
        .name(nameRouter, 1, 5000, "CF FAR")
        .instance("pkgs", packages)
        .instance("rtr", router)
        .instance("cfnames", nameRouter)
        .instance("cfq1", queue1)
        .instance("cfq2", queue2)
        .instance("cfqctl", control)
        .instance("lock1", lock1)
        .instance("lock2", lock2)
        .instance("lawo1", desk1)
        .instance("lawo2", desk2)
        .databaseSize(desk1, 1, 200)
        .databaseSize(desk2, 1, 1000)
        .info(packages, 3, packageWithQueues(100, 101))
        .info(packages, 4, packageWithQueues(5000, 5001))
        .info(packages, 8, packageWithQueues(0, 0))
        .info(queue1, 100, "12,7,9")
        .info(queue2, 904, "9")
        .info(lock1, 100, "0")
        .workstation(workstation)
        .workstationSetting(workstation, "monitoring_position", "MCR1");
    const std::pair<const char*, std::string> resources[] = {
        {"DeskDelec1", std::to_string(delec1)}, {"DeskDelec2", std::to_string(delec2)},
        {"DeskLawo_A", "1"}, {"DeskLawo_B", "2"}, {"DeskLawo_C", lawoC}, {"DeskLawo_D", lawoD},
        {"DeskPackage1", std::to_string(deskMonitor)},
    };
    for (const auto& [id, value] : resources) {
        // The resources hang under MCR1, the position that the workstation's monitoring_position
        // setting names. The manager finds them by way of that setting.
        site.configChild("monitoring_positions.MCR1", {{"id", id}, {"value", value}});
    }
    return site;
}

class FeedLineKeeperTest : public ::testing::Test {
protected:
    explicit FeedLineKeeperTest(SiteBuilder site = feedSite())
        : host(site.build()), keeper(std::make_shared<QueueKeeperModel>(queue1, queue2)) {
        // With the model on the command slot a request is carried out on the queue devices, so
        // tests can check the resulting queue as well as the command sent.
        host.attachModel(control, keeper, QueueKeeperModel::commandSlot);
    }

    // The panel places the manager with its fixed parameters.
    Component& place(const std::vector<std::string>& extra = {}) {
        Component& c = host.create(KELM_PLUGIN_PATH, folder, "CFQ");
        for (const char* p : {"layout=hubXptFeedLineKeeper", "SPkginstance=pkgs", "instance=rtr",
                              "deviceinstance=cfnames", "CFQinstance1=cfq1", "CFQinstance2=cfq2",
                              "CFQCtlIDinstance=cfqctl", "lockinstance1=lock1", "lockinstance2=lock2",
                              "CFlevel=6", "SDHD1level=15", "SDHD2level=16"}) {
            c.parent(p);
        }
        for (const std::string& p : extra) c.parent(p);
        // Time for the manager's delayed work: a package, for one, is read 200 ms after its number
        // arrives. A test that checks the moment before that sends the source itself and advances
        // in its own steps.
        host.advance(300);
        return c;
    }

    // The source goes in only after place() has let time pass, so the instances, levels and desk
    // resources are in force when the package is read.
    Component& withPackage(int package, const std::vector<std::string>& extra = {}) {
        Component& c = place(extra);
        c.parent("source=" + std::to_string(package));
        host.advance(300);
        return c;
    }

    // Reads the device itself, not what the panel shows. It serves for audio-desk slots as well as
    // for queues.
    std::string queueSlot(int device, int slot) const {
        std::string text;
        host.devices().slot(device, slot, &text);
        return text;
    }

    TestHost host;
    std::shared_ptr<QueueKeeperModel> keeper;
};

std::string prop(const Component& c, const char* control, const char* name) { return c.property("1", control, name); }

// The destinations below the top only: for a queue of "12,7,9" this gives DST 7 and DST 9, while
// DST 12 stands on Q_TOP.
std::vector<std::string> waiting(const Component& c) { return c.control("1", "LB_CFQ")->items; }

TEST_F(FeedLineKeeperTest, ShowsThePackagesQueueAndLock) {
    Component& c = place();
    EXPECT_EQ(c.panelFile("1"), "components/mcrRouter/hubXptFeedLineKeeper/layouts/hubXptFeedLineKeeper.kelm_ui");
    // Drops the commands of the set-up, so that the checks below see only what the new source
    // causes.
    c.takeSent();
    c.parent("source=3");
    EXPECT_THAT(WithPrefix(c.takeSent(), "IR "), IsEmpty()) << "the package is read 200 ms later";
    host.advance(200);
    const std::vector<std::string> sent = c.takeSent();
    // The order follows from the data. The package slot has to answer before the manager knows
    // number 100, and only then can it name the destination and register for queue and lock. Each
    // registration comes before its poll, so that the answer finds it in place.
    EXPECT_TRUE(InOrder(sent, {"IR 30 3 3", "IP 30 3 3", "TP 'text=CF MAIN' '1' 'CF_DEST'", "IR 40 100 100",
                               "IP 40 100 100", "IR 44 100 100", "IP 44 100 100"}));
    EXPECT_EQ(prop(c, "CF_DEST", "text"), "CF MAIN");
    EXPECT_EQ(prop(c, "Q_TOP", "text"), "DST 12");
    EXPECT_THAT(waiting(c), ElementsAre("DST 7", "DST 9"));
    EXPECT_THAT(c.notifications(), ElementsAre("Queue=12,7,9"));
    EXPECT_EQ(prop(c, "LOCK", "colour.background"), "#00007f");

    // The rows build on each other: the row for 3 expects the red C that the row for 2 left, so it
    // must come straight after it. The rows for 1 and 7 show that a value other than 0, 2 and 3
    // gives an M.
    const struct {
        const char* lock;
        const char* letter;
        const char* colour;
        const char* cleanFeedColour;
    } locks[] = {
        {"2", "C", "red", "red"},
        {"3", "C", "red", "red"},  // a fader lock is not shown here: the display stays
        {"0", "", "#00007f", "white"},
        {"1", "M", "red", "red"},
        {"7", "M", "red", "red"},
    };
    for (const auto& l : locks) {
        SCOPED_TRACE(l.lock);
        host.setSlot(lock1, 100, l.lock);
        host.runUntilIdle();
        EXPECT_EQ(prop(c, "LOCK", "text"), l.letter);
        EXPECT_EQ(prop(c, "LOCK", "colour.background"), l.colour);
        EXPECT_EQ(prop(c, "CF_DEST", "colour.background"), l.cleanFeedColour);
    }

    // An emptied queue is a change like any other: it clears the display and is sent up as
    // "Queue=" with nothing behind it. The exact list of two notifications also shows that the
    // lock changes above sent none.
    host.setSlot(queue1, 100, "");
    host.runUntilIdle();
    EXPECT_EQ(prop(c, "Q_TOP", "text"), "");
    EXPECT_THAT(waiting(c), IsEmpty());
    EXPECT_THAT(c.notifications(), ElementsAre("Queue=12,7,9", "Queue="));
}

TEST_F(FeedLineKeeperTest, ButtonsAskTheKeeperForChanges) {
    Component& c = withPackage(3, {"dest=9"});
    // Each row starts from the queue the row before it left, so the order of the rows matters.
    // NEXT requests put the destination right behind the top: 20 goes into "12,802,659,7,9" as
    // "12,20,802,659,7,9". SWAP exchanges the first two, 12 and 21. ADD changes nothing here
    // because 9 already waits at the end.
    const struct {
        const char* button;
        const char* command;
        const char* queue;  // after the keeper's answer
    } cases[] = {
        {"ADD", "A 100 101 9", "12,7,9"},
        {"TONE_NEXT", "N 100 101 659", "12,659,7,9"},
        {"IDENT_NEXT", "N 100 101 802", "12,802,659,7,9"},
        {"COMMS1_NEXT", "N 100 101 20", "12,20,802,659,7,9"},
        {"COMMS2_NEXT", "N 100 101 21", "12,21,20,802,659,7,9"},
        {"SWAP", "S 100 101", "21,12,20,802,659,7,9"},
    };
    for (const auto& b : cases) {
        SCOPED_TRACE(b.button);
        c.takeSent();
        ASSERT_TRUE(c.click("1", b.button));
        // The command is text written to slot 20 of device 60. It carries both queue numbers of
        // the package, and then the destination if the command has one.
        EXPECT_THAT(c.takeSent(), Contains(std::string("IW 60 '") + b.command + "' 20 0"));
        EXPECT_EQ(queueSlot(queue1, 100), b.queue);
    }
    EXPECT_EQ(prop(c, "Q_TOP", "text"), "DST 21");

    // NEXT and REMOVE act on the entry the operator picked: in the list, or the top itself.
    ASSERT_TRUE(c.select("1", "LB_CFQ", "DST 7"));
    c.click("1", "NEXT");
    // An entry that already waits is moved, not doubled: 7 leaves its place before 9 and goes
    // behind the top, 21.
    EXPECT_EQ(queueSlot(queue1, 100), "21,7,12,20,802,659,9");
    ASSERT_TRUE(c.click("1", "Q_TOP"));
    EXPECT_EQ(prop(c, "Q_TOP", "colour.background"), "#00007f");
    EXPECT_EQ(prop(c, "Q_TOP", "colour.text"), "white");
    c.click("1", "REMOVE");
    // With the top 21 removed the next entry, 7, moves up, and the queue's revertive brings it to
    // Q_TOP.
    EXPECT_EQ(queueSlot(queue1, 100), "7,12,20,802,659,9");
    EXPECT_EQ(prop(c, "Q_TOP", "text"), "DST 7");
    EXPECT_EQ(keeper->refused().size(), 0u);
}

TEST_F(FeedLineKeeperTest, RequestsNeedAQueueAndADestination) {
    // Before any package: no queue to ask about (the keeper would get queue -1).
    Component& c = place();
    for (const char* button : {"TONE_NEXT", "IDENT_NEXT", "SWAP", "ADD", "COMMS1_NEXT"}) c.click("1", button);
    EXPECT_THAT(WithPrefix(c.sent(), "IW "), IsEmpty());
    // Before a package is read the two queue numbers stand at -1 and 0. The debug line quotes the
    // dropped command with them, which tells a request stopped for want of a queue from a button
    // that did nothing.
    EXPECT_THAT(c.debug(), Contains(HasSubstr("no clean-feed queue (CFQslot -1), not sent: N -1 0 659")));

    // A package: ADD needs a destination above 0, NEXT and REMOVE a picked entry.
    c.parent("source=3");
    host.advance(200);
    c.takeSent();
    // Both values count as no destination. The package has a queue by now, so it is the
    // destination alone that stops the ADD.
    for (const char* d : {"dest=0", "dest=-1"}) {
        c.parent(d);
        c.click("1", "ADD");
    }
    c.click("1", "NEXT");
    c.click("1", "REMOVE");
    EXPECT_THAT(WithPrefix(c.takeSent(), "IW "), IsEmpty());

    // A package without a clean-feed queue drops its queue and lock and takes no requests.
    c.parent("source=8");
    host.advance(200);
    // Package 8 has 0 for both queue numbers, so nothing is registered in place of queue 100 and
    // its device is let go.
    EXPECT_THAT(c.takeSent(), Contains("IU 40"));
    host.setSlot(queue1, 100, "5");
    host.runUntilIdle();
    // The 5 just written to the old slot must not appear, for the display no longer belongs to
    // package 3.
    EXPECT_EQ(prop(c, "Q_TOP", "text"), "");
    c.click("1", "SWAP");
    c.click("1", "TONE_NEXT");
    EXPECT_THAT(WithPrefix(c.takeSent(), "IW "), IsEmpty());
    EXPECT_THAT(keeper->commands(), IsEmpty());
}

// A new package number, 0 included, ends the old package's queue at once: no request, RESET or
// entry picked in it reaches a queue before the new package's record is read, the old queue and
// lock are let go, and their later changes are neither shown nor sent up as the package's queue.
TEST_F(FeedLineKeeperTest, ANewPackageNumberEndsTheOldQueue) {
    // A destination is set from the start, so an ADD that sends nothing can only have been stopped
    // for lack of a queue.
    Component& c = place({"dest=16"});
    const struct {
        const char* source;
        const char* addAfterRead;  // the new package's own queue, or none
    } cases[] = {
        {"source=0", nullptr},
        {"source=8", nullptr},
        {"source=4", "IW 60 'A 5000 5001 16' 20 0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.source);
        c.parent("source=3");
        host.advance(200);
        // Sets a lock that is visible on the panel. Without it the later check for an empty LOCK
        // text would pass even if the old lock had stayed.
        host.setSlot(lock1, 100, "1");
        host.runUntilIdle();
        ASSERT_EQ(prop(c, "LOCK", "text"), "M");
        ASSERT_TRUE(c.click("1", "Q_TOP"));  // picks DST 12
        ASSERT_TRUE(c.press("1", "REMOVE"));
        // One second into the hold. With the 2.5 s that follow the new package number it comes to
        // 3.5 s, past the 3 s that arm a reset, so a timer left running would show as RESET.
        host.advance(1000);
        c.takeSent();

        c.parent(k.source);
        // No time passes between the new number and these clicks, so the new package's record has
        // not been read. REMOVE is not in the list because it is still held down.
        for (const char* button : {"ADD", "NEXT", "SWAP", "TONE_NEXT"}) c.click("1", button);
        std::vector<std::string> sent = c.takeSent();
        EXPECT_THAT(WithPrefix(sent, "IW "), IsEmpty());
        // The old devices are let go at once and not only when the new package has answered, which
        // also covers source 0.
        EXPECT_THAT(sent, Contains("IU 40"));
        EXPECT_THAT(sent, Contains("IU 44"));
        EXPECT_EQ(prop(c, "LOCK", "text"), "") << "the old package's lock";
        EXPECT_EQ(prop(c, "Q_TOP", "text"), "");
        EXPECT_THAT(waiting(c), IsEmpty());
        // The hold begun on the old queue arms nothing; its release removes nothing.
        host.advance(2500);
        EXPECT_EQ(prop(c, "REMOVE", "text"), "REMOVE");
        c.release("1", "REMOVE");
        EXPECT_THAT(WithPrefix(c.takeSent(), "IW "), IsEmpty());

        // The old queue's changes are no longer the package's.
        host.setSlot(queue1, 100, "7,9");
        host.runUntilIdle();
        EXPECT_THAT(c.notifications(), ::testing::Not(Contains("Queue=7,9")));
        EXPECT_THAT(waiting(c), ::testing::Not(Contains("DST 9")));
        // Puts the old queue back for the comparison below and for the next round, which begins
        // with package 3 again.
        host.setSlot(queue1, 100, "12,7,9");
        host.runUntilIdle();

        // Held for 3 s now and pressed again: a RESET, but of the new package's queue only.
        c.press("1", "REMOVE");
        host.advance(3000);
        c.release("1", "REMOVE");
        c.press("1", "REMOVE");
        c.release("1", "REMOVE");
        c.click("1", "ADD");
        sent = WithPrefix(c.takeSent(), "IW ");
        // The reset must not have reached the old package's queue, whichever package is set now.
        EXPECT_EQ(queueSlot(queue1, 100), "12,7,9");
        if (k.addAfterRead) {
            // The whole list is compared: the reset clears slot 904 of the second device and ADD
            // goes to the new queue. The two releases of REMOVE add nothing, since the pick of 12
            // ended with the old package.
            EXPECT_THAT(sent, ElementsAre("IW 41 '' 904 0", k.addAfterRead));
        } else {
            EXPECT_THAT(sent, IsEmpty());
        }
    }
}

TEST_F(FeedLineKeeperTest, QueueNumbersAbove4096LiveOnTheSecondDevices) {
    Component& c = withPackage(4);
    const std::vector<std::string> sent = c.sent();
    // 5000 - 4096 = 904, on the second queue device and, in the next line, on the second lock
    // device.
    EXPECT_THAT(sent, Contains("IR 41 904 904"));
    EXPECT_THAT(sent, Contains("IR 45 904 904"));
    EXPECT_EQ(prop(c, "CF_DEST", "text"), "CF FAR");
    EXPECT_EQ(prop(c, "Q_TOP", "text"), "DST 9");
    host.setSlot(lock2, 904, "1");
    host.runUntilIdle();
    EXPECT_EQ(prop(c, "LOCK", "text"), "M");

    c.click("1", "TONE_NEXT");
    // Only the device and slot are split. The keeper gets 5000 and 5001 as the package gives them
    // and finds slot 904 itself.
    EXPECT_THAT(c.sent(), Contains("IW 60 'N 5000 5001 659' 20 0")) << "the numbers travel unsplit";
    EXPECT_EQ(queueSlot(queue2, 904), "9,659");
}

TEST_F(FeedLineKeeperTest, HoldingRemoveArmsAResetOfTheWholeQueue) {
    Component& c = withPackage(3);
    c.click("1", "Q_TOP");  // picks 12
    // Two quick pushes never arm it.
    ASSERT_TRUE(c.press("1", "REMOVE"));
    // Two holds of 2 s make 4 s together, more than the 3 s needed. The release has to stop the
    // timer, or the second press would arm the reset.
    host.advance(2000);
    c.release("1", "REMOVE");
    ASSERT_TRUE(c.press("1", "REMOVE"));
    host.advance(2000);
    c.release("1", "REMOVE");
    host.advance(5000);
    EXPECT_EQ(prop(c, "REMOVE", "text"), "REMOVE");

    // The quick pushes were ordinary removals of the picked 12, so the queue is filled again for
    // the real hold. No new pick is made: the one from the start still holds.
    host.setSlot(queue1, 100, "12,7,9");
    host.runUntilIdle();
    ASSERT_TRUE(c.press("1", "REMOVE"));
    host.advance(3000);
    EXPECT_EQ(prop(c, "REMOVE", "text"), "RESET");
    EXPECT_EQ(prop(c, "REMOVE", "colour.background"), "red");
    EXPECT_EQ(prop(c, "REMOVE", "pixmap"), "/images/RESET.png");
    c.takeSent();
    c.release("1", "REMOVE");
    // Arming does not use up the press: this release removes 12 as usual, and the queue is emptied
    // only by the next press.
    EXPECT_THAT(c.takeSent(), Contains("IW 60 'R 100 101 12' 20 0")) << "the release still removes";
    EXPECT_EQ(queueSlot(queue1, 100), "7,9");

    ASSERT_TRUE(c.press("1", "REMOVE"));
    // A reset does not go through the keeper. The manager writes an empty text straight to the
    // queue's own slot, here slot 100 of device 40.
    EXPECT_THAT(c.takeSent(), Contains("IW 40 '' 100 0"));
    EXPECT_THAT(c.debug(), Contains(HasSubstr("hubXptFeedLineKeeper >>>>>> CFQ RESET IS TRUE")));
    EXPECT_EQ(queueSlot(queue1, 100), "");
    // The reset disarms itself on use, so the button is a plain REMOVE again while it is still
    // held.
    EXPECT_EQ(prop(c, "REMOVE", "text"), "REMOVE");
    EXPECT_EQ(prop(c, "REMOVE", "colour.background"), "grey");
    c.release("1", "REMOVE");

    // Armed again, then a new package: disarmed, the next press is a plain press.
    c.press("1", "REMOVE");
    host.advance(3000);
    c.release("1", "REMOVE");
    c.parent("source=4");
    host.advance(300);
    EXPECT_EQ(prop(c, "REMOVE", "text"), "REMOVE");
    c.takeSent();
    c.press("1", "REMOVE");
    // An armed state carried over to package 4 would show here as an empty text written to slot
    // 904 of device 41.
    EXPECT_THAT(WithPrefix(c.takeSent(), "IW "), IsEmpty());
}

TEST_F(FeedLineKeeperTest, AutonextFollowsTheFirstRevertiveOfANewPackage) {
    Component& c = place({"Autonext=1"});
    // Chosen before any package arrives, so that the automatic request below must use the second
    // return, 21, and not the first.
    c.click("1", "DELEC2");
    EXPECT_EQ(prop(c, "DELEC2", "statesheet"), "mcrMenubutton_selected");
    EXPECT_EQ(prop(c, "DELEC1", "statesheet"), "mcrMenubutton_deselected");
    c.parent("source=3");
    EXPECT_THAT(WithPrefix(c.takeSent(), "IW "), IsEmpty()) << "nothing before the package is read";
    host.advance(200);
    // The request needs the queue numbers 100 and 101 and so can follow only after the package
    // slot has been polled and has answered. The route then takes source 3 to the same return, 21.
    EXPECT_TRUE(InOrder(c.takeSent(), {"IP 30 3 3", "IW 60 'N 100 101 21' 20 0", "RC 5 3 21 ',FULL' 0"}));

    // The package saved again is no new package.
    host.setSlot(packages, 3, packageWithQueues(100, 101));
    host.runUntilIdle();
    const std::vector<std::string> again = c.takeSent();
    EXPECT_THAT(WithPrefix(again, "IW "), IsEmpty());
    EXPECT_THAT(WithPrefix(again, "RC "), IsEmpty());
    EXPECT_THAT(again, Contains("IR 40 100 100"));
}

TEST_F(FeedLineKeeperTest, ANewPackageTakesTheDesksReturnOutOfTheOldQueue) {
    Component& c = withPackage(3);
    c.click("1", "COMMS1_NEXT");
    ASSERT_EQ(queueSlot(queue1, 100), "12,20,7,9");
    c.takeSent();
    c.parent("source=4");
    // Sent as soon as the number changes, and still with the old numbers 100 and 101. The request
    // has to go out before the manager forgets the old queue, as the keeper could not find the
    // entry afterwards.
    EXPECT_THAT(c.takeSent(), Contains("IW 60 'R 100 101 20' 20 0"));
    EXPECT_EQ(queueSlot(queue1, 100), "12,7,9");
    host.advance(200);

    // The new package's queue does not hold it: nothing is removed on the next change.
    c.takeSent();
    c.parent("source=3");
    // Package 4's queue holds only 9, so there is no return of the desk in it to take out.
    EXPECT_THAT(WithPrefix(c.takeSent(), "IW "), IsEmpty());
}

TEST_F(FeedLineKeeperTest, MonitoringCopiesTheAudioDeskValuesOfBothCleanFeeds) {
    Component& c = withPackage(3, {"Lawoinstance2=lawo2", "Lawoinstance1=lawo1"});
    // The desk devices are registered over their whole size, 200 and 1000 slots, so values reach
    // the manager without a new registration for each package.
    EXPECT_THAT(c.sent(), Contains("IR 70 1 200"));
    EXPECT_THAT(c.sent(), Contains("IR 71 1 1000"));
    // The line begins with hubXptConsoleWatch, not with this component's folder name. The far-desk
    // test counts set-ups by that prefix.
    EXPECT_THAT(c.debug(), Contains(HasSubstr("hubXptConsoleWatch >>>>>> Workstation number is 3, Delec1= 20, "
                                              "Delec2=21, Lawo A=1 B=2 C=150 D=151 ConsoleWatch1=30 iDevLawoMon=70")));
    EXPECT_TRUE(c.visible("1", "MON"));
    EXPECT_EQ(prop(c, "DELEC1", "statesheet"), "mcrMenubutton_selected");

    c.takeSent();
    ASSERT_TRUE(c.click("1", "MON"));
    EXPECT_EQ(prop(c, "MON", "colour.background"), "red");
    // Both monitor slots are set to 0 before the values are polled. The other way round, the zeros
    // could wipe out values that the polls had just brought.
    EXPECT_TRUE(InOrder(c.takeSent(), {"RC 5 3 30 ',FULL' 0", "IW 70 '0' 150 0", "IW 70 '0' 151 0",
                                       "IP 70 100 100", "IP 70 101 101"}));
    host.setSlot(desk1, 100, "37");
    host.setSlot(desk1, 101, "12");
    // Slot 102 belongs to neither queue number. Its value must not reach 150 or 151, which the two
    // checks below would show.
    host.setSlot(desk1, 102, "99");
    host.runUntilIdle();
    EXPECT_EQ(queueSlot(desk1, 150), "37");
    EXPECT_EQ(queueSlot(desk1, 151), "12");

    // A queue change polls the values again, from the first queue number to the second.
    c.takeSent();
    host.setSlot(queue1, 100, "7");
    host.runUntilIdle();
    // A queue change asks for the range from 100 to 101 in one poll, where a press of MON asks for
    // each number alone.
    EXPECT_THAT(WithPrefix(c.takeSent(), "IP "), ElementsAre("IP 70 100 101"));
    EXPECT_EQ(queueSlot(desk1, 150), "37");

    // A package with one clean feed makes no range: its one value is asked for alone.
    host.setSlot(packages, 3, packageWithQueues(100, 0));
    host.runUntilIdle();
    const std::vector<std::string> polls = WithPrefix(c.takeSent(), "IP 70 ");
    EXPECT_THAT(polls, Contains("IP 70 100 100"));
    EXPECT_THAT(polls, Each(Eq("IP 70 100 100")));

    c.click("1", "MON");
    EXPECT_EQ(prop(c, "MON", "colour.background"), "grey");
    c.takeSent();
    host.setSlot(desk1, 100, "40");
    host.runUntilIdle();
    // With MON off a new desk value is no longer copied, though the value's slot still changes.
    EXPECT_THAT(WithPrefix(c.takeSent(), "IW "), IsEmpty());
}

// Trips after far more desk writes than monitoring ever needs and takes the package's queue
// away, which ends any round of polls and writes: a manager that goes round fails the test
// instead of hanging it.
class RoundBreaker : public DeviceModel {
public:
    explicit RoundBreaker(int packageDevice) : packageDevice(packageDevice) {}
    bool onSlotWrite(DeviceContext& context, int, int, const std::string&) override {
        // Compared for equality, so it trips once. That matters where the package lives on the
        // watched device, since the write made here may itself be counted. Zero for both queue
        // numbers leaves the manager nothing to poll or copy.
        if (++writes == limit) context.setSlot(packageDevice, 3, packageWithQueues(0, 0));
        return false;
    }
    static constexpr int limit = 1000;
    const int packageDevice;
    int writes = 0;
};

TEST(FeedLineKeeperMonitoring, AnswersToItsOwnPollsAndWritesStartNothingAgain) {
    // The package's queue numbers are 100 and 101; the desk holds their values at slots 100 and
    // 101 of its first device, and its monitor slots are DeskLawo_C and DeskLawo_D. Then the
    // queue changes and the desk gets a new value, which must reach its monitor slot.
    const struct {
        const char* site;
        int packageDevice;
        int queueDevice;
        const char* lawoC;
        const char* lawoD;
        // Where the queue lives on the desk's own device, slot 100 already holds the queue text.
        // The new value therefore goes to 101, the second queue number's slot, and must arrive at
        // monitor slot D.
        int valueSlot;
        const char* value;
        int monitorSlot;
        const char* monitorValue;
    } cases[] = {
        {"the queues live on the audio desk's infodriver", packages, desk1, "150", "151", 101, "8", 151, "8"},
        {"the package, its queues and the audio desk share one infodriver", desk1, desk1, "150", "151", 101, "8",
         151, "8"},
        {"monitor slot C is the first queue number's desk slot", packages, queue1, "100", "151", 101, "8", 151, "8"},
        {"the monitor slots are each other's desk slots", packages, queue1, "101", "100", 100, "8", 101, "8"},
    };
    // The last site shows the danger best. The value at 100 is copied to C, slot 101, which is
    // also the second number's value slot; copied on to D, slot 100, it would come round to the
    // first again. The new 8 at 100 must reach 101 without starting such a round.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.site);
        SiteBuilder site = feedSite(k.lawoC, k.lawoD);
        site.instance("pkgs", k.packageDevice)
            .info(k.packageDevice, 3, packageWithQueues(100, 101))
            .instance("cfq1", k.queueDevice)
            .info(k.queueDevice, 100, "12,7,9");
        // Each site gets its own host. No queue keeper is attached, so the test changes the queue
        // itself by writing its slot.
        TestHost host(site.build());
        auto breaker = std::make_shared<RoundBreaker>(k.packageDevice);
        host.attachModel(desk1, breaker);
        Component& c = host.create(KELM_PLUGIN_PATH, folder, "CFQ");
        // All parameters, the source included, arrive before any time passes, so the desk set-up
        // and the reading of the package fall into the same 300 ms.
        for (const char* p : {"layout=hubXptFeedLineKeeper", "SPkginstance=pkgs", "instance=rtr",
                              "deviceinstance=cfnames", "CFQinstance1=cfq1", "CFQinstance2=cfq2",
                              "CFQCtlIDinstance=cfqctl", "lockinstance1=lock1", "lockinstance2=lock2", "CFlevel=6",
                              "Lawoinstance2=lawo2", "Lawoinstance1=lawo1", "source=3"}) {
            c.parent(p);
        }
        host.advance(300);
        ASSERT_TRUE(c.click("1", "MON"));
        host.setSlot(k.queueDevice, 100, "7,12");
        host.setSlot(desk1, k.valueSlot, k.value);
        host.advance(100);

        // Far below the breaker's limit of 1000: a manager that goes round ends at the limit and
        // fails here.
        EXPECT_LT(breaker->writes, 20);
        EXPECT_LT(WithPrefix(c.sent(), "IP ").size(), 20u);
        // Registrations that share the infodriver keep each other: every poll is answered.
        EXPECT_THAT(host.violations(), IsEmpty());
        // What the operator sees and the desk's monitor are as they should be.
        EXPECT_EQ(prop(c, "Q_TOP", "text"), "DST 7");
        // These entries also show that the breaker did not trip, for it would have taken the
        // package's queue away.
        EXPECT_THAT(waiting(c), ElementsAre("DST 12"));
        EXPECT_EQ(prop(c, "MON", "colour.background"), "red");
        std::string monitor;
        host.devices().slot(desk1, k.monitorSlot, &monitor);
        EXPECT_EQ(monitor, k.monitorValue);
    }
}

class FeedLineKeeperFarDeskTest : public FeedLineKeeperTest {
protected:
    // Monitor slots above the split: 4200 and 4201 become slots 104 and 105 of the second desk
    // device.
    FeedLineKeeperFarDeskTest() : FeedLineKeeperTest(feedSite("4200", "4201")) {}
};

TEST_F(FeedLineKeeperFarDeskTest, SettingTheDeskUpAgainKeepsItsMonitorSlots) {
    Component& c = withPackage(4, {"Lawoinstance2=lawo2", "Lawoinstance1=lawo1"});
    // Each change of an instance sets the desk up again. The split has to start from the
    // configured 4200 each time; split again from its own result, 104, it would land on the first
    // device.
    c.parent("Lawoinstance1=lawo2");
    host.advance(300);
    c.parent("Lawoinstance1=lawo1");
    host.advance(300);
    const std::vector<std::string> setUps = WithPrefix(c.debug(), "hubXptConsoleWatch");
    // One set-up for the two instances given together at the start, one for the change to lawo2
    // and one for the change back.
    ASSERT_EQ(setUps.size(), 3u);
    EXPECT_THAT(setUps, Each(HasSubstr("C=104 D=105 ConsoleWatch1=30 iDevLawoMon=71")));
    ASSERT_TRUE(c.click("1", "MON"));
    // Package 4's numbers 5000 and 5001 are split as well, so their values are polled at 904 and
    // 905 of the same device that holds the monitor slots.
    EXPECT_TRUE(InOrder(c.sent(), {"IW 71 '0' 104 0", "IW 71 '0' 105 0", "IP 71 904 904", "IP 71 905 905"}));
    host.setSlot(desk2, 904, "5");
    host.runUntilIdle();
    EXPECT_EQ(queueSlot(desk2, 104), "5");
}

class FeedLineKeeperBareDeskTest : public FeedLineKeeperTest {
protected:
    // A workstation whose monitoring position names none of the desk's resources.
    FeedLineKeeperBareDeskTest() : FeedLineKeeperTest(feedSite().workstation(9)) {}
};

TEST_F(FeedLineKeeperBareDeskTest, AnUnconfiguredDeskIsNeverRoutedOrQueued) {
    Component& c = withPackage(3, {"Autonext=1", "Lawoinstance1=lawo1", "Lawoinstance2=lawo2"});
    EXPECT_FALSE(c.visible("1", "MON"));
    // With Autonext on, a new package is the case in which the manager acts without the operator,
    // so it is tried besides the buttons.
    c.parent("source=4");
    host.advance(300);
    for (const char* button : {"COMMS1_NEXT", "COMMS2_NEXT", "MONO_MON", "STEREO_MON"}) c.click("1", button);
    EXPECT_THAT(WithPrefix(c.sent(), "RC "), IsEmpty());
    EXPECT_THAT(WithPrefix(c.sent(), "IW "), IsEmpty());
}

TEST_F(FeedLineKeeperTest, MonitoringModesRouteThePackageToTheDesk) {
    Component& c = withPackage(3, {"source_stereo=4"});
    c.takeSent();
    c.click("1", "MONO_MON");
    EXPECT_THAT(WithPrefix(c.takeSent(), "RC "), ElementsAre("RC 5 3 30 ',FULL' 0"));
    EXPECT_EQ(prop(c, "MONO_MON", "colour.background"), "red");
    c.parent("source=4");
    // The route follows the source number at once, without waiting for the package to be read,
    // because it needs no queue number.
    EXPECT_THAT(WithPrefix(c.takeSent(), "RC "), ElementsAre("RC 5 4 30 ',FULL' 0")) << "mono follows the package";

    c.click("1", "STEREO_MON");
    // Source and source_stereo are both 4 at this point, so this route does not tell them apart.
    // The change of source_stereo to 6 below does.
    EXPECT_THAT(WithPrefix(c.takeSent(), "RC "), ElementsAre("RC 5 4 30 ',FULL' 0"));
    EXPECT_EQ(prop(c, "STEREO_MON", "colour.background"), "red");
    EXPECT_EQ(prop(c, "MONO_MON", "colour.background"), "grey");
    c.parent("source_stereo=6");
    EXPECT_THAT(WithPrefix(c.takeSent(), "RC "), ElementsAre("RC 5 6 30 ',FULL' 0")) << "stereo follows the pair";

    // The active mode's button routes once more and turns monitoring off.
    c.click("1", "STEREO_MON");
    EXPECT_THAT(WithPrefix(c.takeSent(), "RC "), ElementsAre("RC 5 6 30 ',FULL' 0"));
    EXPECT_EQ(prop(c, "STEREO_MON", "colour.background"), "grey");
    // Both sources change after monitoring is off, and neither may cause a route any more.
    c.parent("source_stereo=7");
    c.parent("source=3");
    EXPECT_THAT(WithPrefix(c.takeSent(), "RC "), IsEmpty());
}

TEST_F(FeedLineKeeperTest, AnswersItsQueries) {
    Component& c = place({"Autonext=1", "dest=9", "source=3", "Lawoinstance1=lawo1", "Lawoinstance2=lawo2"});
    EXPECT_EQ(c.parent("return=all"),
              "SPkginstance=pkgs\ninstance=rtr\ndeviceinstance=cfnames\nCFlevel=6\nsource=3\ndest=9\n"
              "CFQinstance1=cfq1\nCFQinstance2=cfq2\nlockinstance1=lock1\nlockinstance2=lock2\n"
              "Lawoinstance1=lawo1\nLawoinstance2=lawo2\nCFQCtlIDinstance=cfqctl\nlayout=hubXptFeedLineKeeper\n"
              "Autonext=1\nSDHD1level=15\nSDHD2level=16");
    // A single parameter is not answered by name: the source is set to 3, yet the reply is empty.
    EXPECT_EQ(c.parent("return=source"), "");
    EXPECT_EQ(c.parent("_events"), "notify=*");
    EXPECT_EQ(c.parent("_commands"), "myParam=[value]");
}

}  // namespace
