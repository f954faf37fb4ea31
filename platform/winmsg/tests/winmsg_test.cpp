// What both halves of the window layer hold to: on Linux the stand-in with the simulated drivers
// in this process, on Windows the system's calls with each driver in a process of its own. A
// link's window registers with a driver, learns its state, reads slots and sends commands in both
// sending modes (copy-data blocks and the interface library), and gets the driver's messages.
#include "kelm_driver_messages.h"
#include "kelm_sim_driver.h"
#include "kelm_winlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kelm_winmsg::SimulatedDriver;
using namespace kelm_winmsg::driver_messages;

// A read's reply fills the caller's buffer with at most the text of a text block.
constexpr int readLength = textBlockSize - 1;

// A message as a link records it: its number and its lparam.
std::string seen(UINT message, LPARAM lParam) { return std::to_string(message) + " " + std::to_string(lParam); }

// A message-only window standing for a link: it keeps the driver's messages and the text and
// value of a copy-data reply.
struct Link {
    Link() {
        kelm_winmsg::registerWindowClass("winmsgTestLink", &Link::procedure);
        window = kelm_winmsg::createWindow("winmsgTestLink", HWND_MESSAGE, this);
    }
    ~Link() { DestroyWindow(window); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE)
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LPARAM>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<Link*>(GetWindowLongPtrA(hwnd, 0));
        if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
        if (message == WM_COPYDATA) {
            const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (messageOf(block->dwData) == reply && block->lpData) {
                const char* text = static_cast<const char*>(block->lpData);
                self->replyText.assign(text, std::find(text, text + block->cbData, '\0'));
                self->replyValue = static_cast<int>(wParamOf(block->dwData));
            }
            return 1;
        }
        if (message >= WM_USER) self->got.push_back(seen(message, lParam));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    WPARAM word() const { return kelm_winmsg::handleWord(window) & 0xFFFF; }

    // A request in a copy-data block, as a link in the first sending mode sends it.
    LRESULT sendBlock(HWND driver, UINT message, WPARAM wParam, const std::string& text) {
        char bytes[textBlockSize] = {};
        std::strncpy(bytes, text.c_str(), sizeof bytes - 1);
        COPYDATASTRUCT block{dataWord(message, wParam), sizeof bytes, bytes};
        return SendMessageA(driver, WM_COPYDATA, kelm_winmsg::handleWord(window), reinterpret_cast<LPARAM>(&block));
    }

    HWND window{};
    std::vector<std::string> got;
    std::string replyText;
    int replyValue = -1;
};

TEST(WinmsgDriver, RegistersAnswersItsStateAndReachesTheLink) {
    SimulatedDriver driver(12, SimulatedDriver::LookUp::router);
    ASSERT_TRUE(IsWindow(driver.window()));
    Link link;
    EXPECT_EQ(SendMessageA(driver.window(), registerCopyData, link.word(), 12), 1);
    EXPECT_EQ(link.got, (std::vector<std::string>{seen(driverWindow, 0)})) << "the driver announces its window";
    EXPECT_EQ(SendMessageA(driver.window(), askTxRx, 0, 0), stateTx);
    driver.stateAnswer = stateRx;
    EXPECT_EQ(SendMessageA(driver.window(), askTxRx, 0, 0), stateRx);

    link.got.clear();
    driver.sendRevertive(5, 1);
    driver.becomeRx();
    // Index 5 in the low half of lparam, value 1 in the high half.
    EXPECT_EQ(link.got, (std::vector<std::string>{seen(revertive, 0x10005), seen(becameRx, 0)}));
}

// Both sending modes carry the same requests: a command arrives with its text, and a read is
// answered with the slot's text and its number before the request returns.
TEST(WinmsgDriver, CommandsAndReadsInBothSendingModes) {
    SimulatedDriver driver(12);
    driver.slots[202] = "55";
    Link link;
    SendMessageA(driver.window(), registerCopyData, link.word(), 12);

    link.sendBlock(driver.window(), commandToDriver, 0, "RC 12 5 7 'FULL' 0");
    link.sendBlock(driver.window(), readSlot, 202, "");
    EXPECT_EQ(link.replyText, "55");
    EXPECT_EQ(link.replyValue, 55);

    char text[textBlockSize] = "IW 3 'x' 1 0";
    kelmif32::ordinal2(driver.window(), commandToDriver, 0, text, 1, static_cast<int>(std::strlen(text)) + 1);
    char buffer[textBlockSize] = {};
    EXPECT_EQ(kelmif32::ordinal2(driver.window(), readSlot, 202, buffer, 1, readLength), 55);
    EXPECT_STREQ(buffer, "55");
    std::memset(buffer, 0, sizeof buffer);
    kelmif32::ordinal2(driver.window(), readSlot, 203, buffer, 1, readLength);
    EXPECT_STREQ(buffer, "") << "a slot with no text";

    EXPECT_EQ(driver.commands(), (std::vector<std::string>{"RC 12 5 7 'FULL' 0", "IW 3 'x' 1 0"}));
    ASSERT_EQ(driver.requests().size(), 6u);
    EXPECT_EQ(driver.requests()[2].message, readSlot);
    EXPECT_EQ(driver.requests()[2].wParam, 202u);
    EXPECT_EQ(driver.requests()[4].message, readSlot);
    EXPECT_EQ(driver.requests()[4].wParam, 202u);
}

TEST(WinmsgDriver, InterfaceLibraryToAWindowThatIsGoneReadsNothing) {
    SimulatedDriver driver(12);
    driver.slots[202] = "55";
    const HWND window = driver.window();
    driver.closeWindow();
    char buffer[textBlockSize] = {};
    EXPECT_EQ(kelmif32::ordinal2(window, readSlot, 202, buffer, 1, readLength), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(kelmif32::ordinal2(window, readSlot, 202, nullptr, 1, readLength), 0);
}

std::vector<std::string> hookCalls;
LRESULT CALLBACK countingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) return 7;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(WinmsgWindows, HooksSeeTheWindowsOfThisThreadAndCreationCanBeRefused) {
    hookCalls.clear();
    kelm_winmsg::setWindowHooks({[](HWND) { hookCalls.push_back("created"); },
                                 [](HWND) { hookCalls.push_back("destroyed"); },
                                 [](HWND) { hookCalls.push_back("entering"); },
                                 [](HWND) { hookCalls.push_back("leaving"); }});
    kelm_winmsg::registerWindowClass("winmsgTestCounting", &countingProcedure);
    const HWND window = kelm_winmsg::createWindow("winmsgTestCounting", HWND_MESSAGE, nullptr);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(hookCalls.front(), "created");
    hookCalls.clear();
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 7);
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"entering", "leaving"}));
    PostMessageA(window, WM_USER + 2, 0, 0);
    EXPECT_EQ(kelm_winmsg::pumpPostedMessages(), 1);
    DestroyWindow(window);
    EXPECT_EQ(hookCalls.back(), "destroyed");
    kelm_winmsg::setWindowHooks({});

    kelm_winmsg::setCreateWindowFails(true);
    EXPECT_FALSE(kelm_winmsg::createWindow("winmsgTestCounting", HWND_MESSAGE, nullptr));
    kelm_winmsg::setCreateWindowFails(false);
    const HWND again = kelm_winmsg::createWindow("winmsgTestCounting", HWND_MESSAGE, nullptr);
    EXPECT_TRUE(IsWindow(again));
    DestroyWindow(again);
}

}  // namespace
