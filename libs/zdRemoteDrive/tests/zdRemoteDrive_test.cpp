/*
 * Exercises a zdRemoteDrive link against a simulated driver and checks the traffic in both
 * directions. What the link sends shows up in the driver's requests() and commands(); what it
 * tells its owner shows up as lines in Recorder::log. Revertives and commands from the driver are
 * queued by the link and reach the callbacks when the test pumps posted messages, so those tests
 * send, pump and then compare. Connection and state changes are logged without pumping.
 */
#include "zdRemoteDrive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kelm_driver_messages.h"
#include "kelm_sim_driver.h"
#include "kelm_win32.h"
#include "kelm_winlib.h"

namespace {

using namespace kelm_winmsg::driver_messages;
using kelm_winmsg::handleNumber;
using kelm_winmsg::handleWord;
using kelm_winmsg::SimulatedDriver;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records every callback as one line.
struct Recorder : IzdRemoteDriveCallback {
    void zdeConnected(int device) override { log.push_back("connected " + std::to_string(device)); }
    void zdeDisconnected(int device) override { log.push_back("disconnected " + std::to_string(device)); }
    void ExtHostRevertive(int device, int index, int info, std::string text) override {
        log.push_back("revertive " + std::to_string(device) + " " + std::to_string(index) + " " +
                      std::to_string(info) + " [" + text + "]");
    }
    // The return value decides what the link does next: on false it sends the command back to the
    // driver.
    bool ExtHostCommand(int device, int index, int value, std::string text, int flag) override {
        log.push_back("command " + std::to_string(device) + " " + std::to_string(index) + " " +
                      std::to_string(value) + " [" + text + "] " + std::to_string(flag));
        return acceptCommands;
    }
    void zdeTxRxState(int device, int state) override {
        log.push_back("state " + std::to_string(device) + " " + std::to_string(state));
    }
    std::vector<std::string> log;
    bool acceptCommands = true;
};

// The look-up library pathlane.dll: on Windows the build's own DLL beside this program, which
// finds the driver's process by its window; on Linux provided here.
#ifdef _WIN32
void provideRouterLookUp(SimulatedDriver*) {}
void removeRouterLookUp() {}
bool lookUpLibraryLoaded() { return GetModuleHandleA(routerLookUpLibrary) != nullptr; }
#else
// Not owned. It is global because the look-up is called through a plain function pointer, which
// has no room for a context.
SimulatedDriver* routerDriver = nullptr;
HWND routerWindow(int device) { return routerDriver && device == routerDriver->device() ? routerDriver->window() : 0; }
void provideRouterLookUp(SimulatedDriver* driver) {
    routerDriver = driver;
    kelm_winmsg::provideLibrary(routerLookUpLibrary, {{routerLookUp, reinterpret_cast<void*>(&routerWindow)}});
}
void removeRouterLookUp() {
    routerDriver = nullptr;
    kelm_winmsg::removeLibrary(routerLookUpLibrary);
}
bool lookUpLibraryLoaded() { return kelm_winmsg::loadedLibraryCount() != 0; }
#endif

// What a driver sends as a copy-data block: a text block, or an integer block ("%08lx").
LRESULT sendBlock(HWND to, HWND from, UINT message, WPARAM wParam, const char* text, std::uint32_t size) {
    std::vector<char> bytes(size, '\0');
    std::strncpy(bytes.data(), text, size);
    COPYDATASTRUCT block{dataWord(message, wParam), size, bytes.data()};
    return SendMessageA(to, WM_COPYDATA, handleWord(from), reinterpret_cast<LPARAM>(&block));
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<SimulatedDriver>(12, SimulatedDriver::LookUp::router);
        // The look-up keeps a pointer to the driver, so the driver has to exist first; both must
        // be in place before a test connects with 'R'.
        provideRouterLookUp(driver.get());
        link = std::make_unique<zdRemoteDrive>(&recorder, "zdRemoteDrive");
    }
    // The link goes first, while the driver's window still exists to receive its deregistration.
    // The final pump takes out messages still posted, which the next test's pump would otherwise
    // count.
    void TearDown() override {
        link.reset();
        driver.reset();
        removeRouterLookUp();
        kelm_winmsg::pumpPostedMessages();
    }
    Recorder recorder;
    std::unique_ptr<SimulatedDriver> driver;
    std::unique_ptr<zdRemoteDrive> link;
};

// A false return means the window was found at once, where the broadcast path returns true to say
// it is still waiting.
TEST_F(LinkTest, ConnectingToARouterReportsItsStateAndFreesTheLookUpLibrary) {
    struct Case {
        int answer;
        int state;
    };
    // Answers 2 and 3 both give state 2, and 5 gives 0 rather than being passed through.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{5, 0}}) {
        SCOPED_TRACE(c.answer);
        driver->stateAnswer = c.answer;
        recorder.log.clear();
        kelm_win32::DebugCapture debug;
        EXPECT_FALSE(link->connectDriver('R', 12, 1));
        EXPECT_EQ(link->driverWindow(), driver->window());
        EXPECT_EQ(link->txRxState(), c.state);
        // connectDriver must let go of the library before it returns, or a reconnect would add a
        // reference that is not given back.
        EXPECT_FALSE(lookUpLibraryLoaded());
        char expected[80];
        std::snprintf(expected, sizeof expected, "zdRemoteDrive: Handle for GRD 12 is 0x%0x", handleNumber(driver->window()));
        EXPECT_THAT(debug.lines(), ElementsAre(expected));
        // A reconnect first deregisters from the driver still there.
        if (c.answer == 1)
            EXPECT_THAT(recorder.log, ElementsAre("connected 12", "state 12 1"));
        else
            EXPECT_THAT(recorder.log, ElementsAre("disconnected 12", "connected 12", "state 12 " + std::to_string(c.state)));
    }
    // Four connections leave a single host, as each reconnect deregistered the one before it.
    EXPECT_EQ(driver->hosts().size(), 1u);
}

// With 'G' there is no window look-up: the link broadcasts its registration and learns the
// driver's window from the driver's announcement. That sets driverWindow() but makes no connected
// callback.
TEST_F(LinkTest, ConnectingWithoutALookUpBroadcastsAndWaitsForTheDriverToAnnounceItself) {
    driver->answersBroadcast = false;
    EXPECT_TRUE(link->connectDriver('G', 12, 1));
    EXPECT_EQ(handleWord(link->driverWindow()), 0u);
    EXPECT_TRUE(recorder.log.empty());
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_EQ(driver->requests()[0].message, registerCopyData);
    EXPECT_EQ(driver->requests()[0].wParam, handleWord(link->ownWindow()) & 0xFFFF);

    driver->answersBroadcast = true;
    link->connectDriver('G', 12, 1);
    EXPECT_EQ(link->driverWindow(), driver->window());  // announced with driverWindow
    EXPECT_TRUE(recorder.log.empty());
    recorder.log.clear();
    link->connectDriver('G', 12, 1);  // the announced window is still there: deregister first
    EXPECT_THAT(recorder.log, ElementsAre("disconnected 12"));

#ifndef _WIN32  // on Windows the look-up libraries are always beside the program
    // A missing look-up library also leaves the link waiting, without a debug line.
    removeRouterLookUp();
    kelm_win32::DebugCapture debug;
    driver->answersBroadcast = false;
    EXPECT_TRUE(link->connectDriver('R', 12, 2));
    EXPECT_TRUE(debug.lines().empty());
    EXPECT_EQ(driver->requests().back().message, registerInterfaceLibrary);
#endif
}

// The same requests and answers in the copy-data mode and in the interface-library mode.
TEST_F(LinkTest, RoutesCommandsAndReadsInBothSendingModes) {
    driver->slots[7] = "12";
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "copy-data mode" : "interface-library mode");
        link->connectDriver('R', 12, mode);
        driver->clearRequests();
        // Index 7 comes before value 5 in the call, but the command text has them the other way
        // round, as "RC 12 5 7".
        link->routeCrosspoint(12, 7, 5, "FULL", 0);
        link->sendCommand("IW 3 'x' 1 0");
        EXPECT_THAT(driver->commands(), ElementsAre("RC 12 5 7 'FULL' 0", "IW 3 'x' 1 0"));

        int value = -1;
        std::string content;
        link->readSlot(7, &value, &content);
        EXPECT_EQ(value, 12);
        EXPECT_EQ(content, "12");
        // Slot 8 was not filled. Both outputs still hold slot 7's results here, so 0 and an empty
        // text show that they are overwritten.
        link->readSlot(8, &value, &content);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(content, "");

        // A read that reaches no driver gives nothing, not the last reply of another driver.
        link->readSlot(7, &value, &content);
        driver->gone();
        // No simulated driver serves device 99, so the next read has nobody to ask; the "12" just
        // read is what a stale reply buffer would return.
        link->connectDriver('G', 99, mode);
        link->readSlot(7, &value, &content);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(content, "");
    }
}

TEST_F(LinkTest, DriverGoneSilencesTheLinkButKeepsItsState) {
    link->connectDriver('R', 12, 1);
    recorder.log.clear();
    driver->gone();
    EXPECT_THAT(recorder.log, ElementsAre("disconnected 12"));
    // With the mode at 0 neither the route nor the read below sends a request, while the last
    // known state stays available.
    EXPECT_EQ(link->sendingMode(), 0);
    EXPECT_EQ(link->txRxState(), 2);
    driver->clearRequests();
    link->routeCrosspoint(12, 7, 5, "FULL", 0);
    int value = 0;
    link->readSlot(7, &value, nullptr);
    EXPECT_TRUE(driver->requests().empty());
}

TEST_F(LinkTest, StateChangesAreReportedAtOnce) {
    link->connectDriver('R', 12, 1);
    recorder.log.clear();
    // There is no pumping in this test: state messages bypass the queue that revertives and
    // commands go through, so the callback has run by the time becomeRx returns.
    driver->becomeRx();
    driver->becomeTx();
    EXPECT_THAT(recorder.log, ElementsAre("state 12 1", "state 12 2"));

    recorder.log.clear();
    driver->clearRequests();
    // The flag changes the request, not the reported state: state 2 with true is logged as 2 but
    // sent with wParam 3. State 7 is ignored, with neither a callback nor a request.
    link->setTxRx(2, true);
    link->setTxRx(1, false);
    link->setTxRx(7, false);
    EXPECT_THAT(recorder.log, ElementsAre("state 12 2", "state 12 1"));
    ASSERT_EQ(driver->requests().size(), 2u);
    EXPECT_EQ(driver->requests()[0].wParam, 3u);
    EXPECT_EQ(driver->requests()[1].wParam, 1u);
}

TEST_F(LinkTest, DriverMessagesAreHandedOnLaterInArrivalOrder) {
    link->connectDriver('R', 12, 1);
    recorder.log.clear();
    driver->sendRevertive(5, 1);
    driver->sendTextRevertive(17, "Camera 3");
    driver->offerCommand("IW 28 'abc' 40 1");
    driver->sendTextRevertive(17, "");  // "17," still has its comma
    EXPECT_TRUE(recorder.log.empty());  // nothing inside the driver's sends
    EXPECT_EQ(link->queuedCount(), 4u);

    // The first drain takes every record and removes one further drain message; the
    // third finds the queue empty and removes the fourth.
    EXPECT_EQ(kelm_winmsg::pumpPostedMessages(), 2);
    EXPECT_THAT(recorder.log, ElementsAre("revertive 12 5 1 []", "revertive 12 17 0 [Camera 3]",
                                          "command 28 40 0 [abc] 1", "revertive 12 17 0 []"));
}

TEST_F(LinkTest, CommandsAndTextRevertivesAreParsedLikeHostReplies) {
    struct Case {
        UINT message;
        const char* text;  // a text block, or an integer block (its lparam in hexadecimal)
        std::uint32_t size;
        const char* logged;  // nullptr: dropped
    };
    // "RC 12 5 7" gives device 12, index 7, value 5 and the value again as text, dropping 'FULL'.
    // An unknown command is still handed on, with zeros. A text revertive splits at its first
    // comma and is dropped without one. An integer splits into two unsigned 16-bit halves, so
    // ffffffff is 65535 twice and not -1.
    const Case cases[] = {
        {command, "RC 12 5 7 'FULL' 0", textBlockSize, "command 12 7 5 [5] 0"},
        {command, "IW 28 'abc' 40 1", textBlockSize, "command 28 40 0 [abc] 1"},
        {command, "XX", textBlockSize, "command 0 0 0 [] 0"},
        {textRevertive, "17,Camera 3,B", textBlockSize, "revertive 4 17 0 [Camera 3,B]"},
        {textRevertive, "17", textBlockSize, nullptr},
        {revertive2, "ffffffff", integerBlockSize, "revertive 12 65535 65535 []"},
    };
    link->connectDriver('R', 12, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        recorder.log.clear();
        // The wParam 4 differs from device 12 to show who uses it: the text revertives report
        // device 4, while the integer one reports the connected device 12.
        sendBlock(link->ownWindow(), driver->window(), c.message, 4, c.text, c.size);
        kelm_winmsg::pumpPostedMessages();
        if (c.logged)
            EXPECT_THAT(recorder.log, ElementsAre(c.logged));
        else
            EXPECT_TRUE(recorder.log.empty());
    }
}

TEST_F(LinkTest, ARefusedCommandGoesBackToTheDriverUnchanged) {
    link->connectDriver('R', 12, 1);
    driver->clearRequests();
    driver->offerCommand("IW 28 'abc' 40 1");
    kelm_winmsg::pumpPostedMessages();
    // The first offer is accepted, so nothing returns to the driver; the second differs just in
    // the callback's false.
    EXPECT_TRUE(driver->commands().empty());
    recorder.acceptCommands = false;
    driver->offerCommand("IW 28 'abc' 40 1");
    kelm_winmsg::pumpPostedMessages();
    EXPECT_THAT(driver->commands(), ElementsAre("IW 28 'abc' 40 1"));
}

TEST_F(LinkTest, CopyDataRequestsFromADriverAreQueuedAndAnswered) {
    link->connectDriver('R', 12, 1);
    recorder.log.clear();
    driver->clearRequests();
    // An integer block of a revertive: index 5, value 1.
    EXPECT_EQ(sendBlock(link->ownWindow(), driver->window(), revertive, 3, "00010005", integerBlockSize), 1);
    // The answer comes back before sendBlock returns, as a reply with the received text in it; the
    // callback waits for the pump further down.
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_EQ(driver->requests()[0].message, reply);
    EXPECT_EQ(driver->requests()[0].text, "00010005");

    // A text block of a command, and a block of a size no peer sends.
    sendBlock(link->ownWindow(), driver->window(), command, 0, "RC 12 5 7 'FULL' 0", textBlockSize);
    sendBlock(link->ownWindow(), driver->window(), command, 0, "RC 12 5 7 'FULL' 0", 3);
    EXPECT_EQ(driver->requests().size(), 2u);
    EXPECT_EQ(driver->requests()[1].text, "RC 12 5 7 'FULL' 0");

    // Messages that are no driver messages (here window creation) are answered with 0 only.
    sendBlock(link->ownWindow(), driver->window(), WM_CREATE, 0, "0000beef", integerBlockSize);
    ASSERT_EQ(driver->requests().size(), 3u);
    EXPECT_EQ(driver->requests()[2].wParam, 0u);

    kelm_winmsg::pumpPostedMessages();
    EXPECT_THAT(recorder.log, ElementsAre("revertive 12 5 1 []", "command 12 7 5 [5] 0"));
}

TEST_F(LinkTest, DestroyingTheLinkDeregistersWithoutCallbacks) {
    link->connectDriver('R', 12, 1);
    recorder.log.clear();
    driver->clearRequests();
    driver->sendRevertive(1, 1);  // still queued when the link goes
    // The queued revertive is discarded with the link, and its posted drain message with the
    // window, so the pump below finds nothing that could reach the destroyed object. The
    // deregistration still goes out, but zdeDisconnected is not called.
    link.reset();
    ASSERT_EQ(driver->requests().size(), 1u);
    EXPECT_EQ(driver->requests()[0].message, deregister);
    EXPECT_EQ(driver->requests()[0].lParam, 12);
    EXPECT_EQ(kelm_winmsg::pumpPostedMessages(), 0);
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(LinkTest, ATextPointerIsTakenOnlyWhereDriversShareTheProcess) {
    link->connectDriver('R', 12, 1);
    recorder.log.clear();
    kelm_win32::DebugCapture debug;
    const char* text = "17,Camera 3";
    SendMessageA(link->ownWindow(), textRevertive, 4, reinterpret_cast<LPARAM>(text));
    kelm_winmsg::pumpPostedMessages();
    // A raw pointer in lParam has meaning just inside the process that made it. Where peers run in
    // other processes the link must drop the message instead of reading the address.
    if (kelm_winmsg::peersShareMemory) {
        EXPECT_THAT(recorder.log, ElementsAre("revertive 4 17 0 [Camera 3]"));
    } else {
        EXPECT_TRUE(recorder.log.empty());
        EXPECT_THAT(debug.lines(), ElementsAre("zdRemoteDrive: message 2722 without a copy-data block dropped"));
    }
}

TEST_F(LinkTest, MalformedBlocksFromTheDriverGiveADebugLineAndNoOverrun) {
    link->connectDriver('R', 12, 1);
    recorder.log.clear();
    kelm_win32::DebugCapture debug;
    driver->sendBlock(command, 0, "RC 12 5 7 'FULL' 0", 3);  // a size no peer sends
    // The 3 characters of "17," and 600 of 'x' overfill the 512-byte block. The link cuts at 512,
    // which leaves 512 - 3 = 509 of the 'x'.
    driver->sendBlock(textRevertive, 12, "17," + std::string(600, 'x'), textBlockSize);  // no terminator
    driver->sendBlock(revertive, 0, "", 0);
    kelm_winmsg::pumpPostedMessages();
    EXPECT_THAT(debug.lines(), Contains("zdRemoteDrive: copy-data text without its terminator cut to 512 characters"));
    EXPECT_THAT(debug.lines(), Contains("zdRemoteDrive: copy-data block of unknown size dropped"));
    EXPECT_THAT(recorder.log, ElementsAre("revertive 12 17 0 [" + std::string(509, 'x') + "]"));
}

// A block holds 512 bytes of text. Where a cut at 512 falls inside a two-byte "é", the text
// ends before that character, in both directions.
TEST_F(LinkTest, TextsCutToABlockKeepWholeCharacters) {
    std::string accents;
    for (int i = 0; i < 300; ++i) accents += "é";
    link->connectDriver('R', 12, 1);
    driver->clearRequests();
    link->sendCommand(("IW 3 'x" + accents + "' 1 0").c_str());
    // Seven bytes stand before the accents, leaving 512 - 7 = 505. That is odd, so the last byte
    // would be half a character and 504 bytes, 252 accents, are kept.
    EXPECT_THAT(driver->commands(), ElementsAre("IW 3 'x" + accents.substr(0, 504)));

    recorder.log.clear();
    driver->sendBlock(textRevertive, 12, "17," + accents, textBlockSize);  // no terminator
    kelm_winmsg::pumpPostedMessages();
    // Here "17," takes 3 bytes and leaves 509, which is cut to 508, or 254 accents.
    EXPECT_THAT(recorder.log, ElementsAre("revertive 12 17 0 [" + accents.substr(0, 508) + "]"));
}

TEST_F(LinkTest, ADriverThatEndsInTheMiddleOfARequestLeavesTheLinkUsable) {
    link->connectDriver('R', 12, 1);
    const HWND gone = driver->window();
    driver->vanishOnNextRequest = true;
    kelm_win32::DebugCapture debug;
    link->routeCrosspoint(12, 7, 5, "FULL", 0);
    EXPECT_FALSE(IsWindow(gone));
    int value = -1;
    std::string content = "old";
    link->readSlot(7, &value, &content);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(content, "");
    // The first failure makes the link forget the window, so the read stops with the second line
    // and does not send to a dead handle.
    EXPECT_THAT(debug.lines(), ElementsAre(HasSubstr("went away during message 2777"),
                                           "zdRemoteDrive: no driver window for message 2778"));
    EXPECT_TRUE(link->disconnectDriver());  // nothing to deregister from
}

// Runs outside LinkTest since the window failure must be set before the link is constructed.
// setTxRx still reports without a window or driver, with device 0 as nothing was connected.
TEST(LinkWithoutWindow, ShowsTheErrorAndStaysUsable) {
    std::vector<std::string> boxes;
    kelm_winmsg::setMessageBoxSink([&](const std::string& text, const std::string& caption) {
        boxes.push_back(caption + "|" + text);
    });
    kelm_winmsg::setCreateWindowFails(true);
    {
        Recorder recorder;
        zdRemoteDrive link(&recorder, "zdRemoteDrive");
        EXPECT_EQ(handleWord(link.ownWindow()), 0u);
        EXPECT_EQ(link.name(), "zdRemoteDrive");
        EXPECT_EQ(link.maxTextLength, 256);
        link.setTxRx(2, false);
        EXPECT_THAT(recorder.log, ElementsAre("state 0 2"));
    }
    kelm_winmsg::setCreateWindowFails(false);
    // The sink refers to the local boxes and both settings are global, so they are put back before
    // the test ends.
    kelm_winmsg::setMessageBoxSink(nullptr);
    EXPECT_THAT(boxes, ElementsAre("Very Serious Error!|Cannot create zdRemoteDriveMessageWindow"));
}

}  // namespace
