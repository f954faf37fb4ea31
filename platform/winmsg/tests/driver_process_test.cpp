// The simulated driver on Windows: a process of its own, which takes orders only from the
// program that started it and whose messages reach this program's windows across the process
// boundary.
#include "kelm_sim_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelm_driver_messages.h"
#include "sim_driver_orders.h"

namespace {

using kelm_winmsg::SimulatedDriver;
using namespace kelm_winmsg::driver_messages;
namespace orders = kelm_winmsg::sim_driver_orders;

// A message-only window standing for a link: it registers with a driver and keeps what it gets.
struct Link {
    Link() {
        kelm_winmsg::registerWindowClass("driverProcessTestLink", &Link::procedure);
        window = kelm_winmsg::createWindow("driverProcessTestLink", HWND_MESSAGE, this);
    }
    ~Link() { DestroyWindow(window); }
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE)
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<Link*>(GetWindowLongPtrA(hwnd, 0));
        if (self && message >= WM_USER) self->got.push_back(std::to_string(message) + " " + std::to_string(lParam));
        if (self && message == WM_COPYDATA) {
            const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            self->got.push_back("block " + std::to_string(messageOf(block->dwData)) + " " + std::to_string(block->cbData));
            return 1;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    HWND window = nullptr;
    std::vector<std::string> got;
};

TEST(DriverProcess, RunsInAProcessOfItsOwnAndReachesTheLinksOfThisProgram) {
    SimulatedDriver driver(12, SimulatedDriver::LookUp::router);
    ASSERT_TRUE(IsWindow(driver.window()));
    DWORD process = 0;
    GetWindowThreadProcessId(driver.window(), &process);
    EXPECT_NE(process, GetCurrentProcessId());

    Link link;
    EXPECT_EQ(SendMessageA(driver.window(), registerCopyData, kelm_winmsg::handleWord(link.window) & 0xFFFF, 12), 1);
    EXPECT_EQ(link.got, (std::vector<std::string>{std::to_string(driverWindow) + " 0"}));
    link.got.clear();
    driver.sendRevertive(5, 1);
    driver.sendBlock(textRevertive, 12, "5,x", 3);  // a size no link takes, crossing unchanged
    // Index 5 in the low half of lparam, value 1 in the high half.
    EXPECT_EQ(link.got, (std::vector<std::string>{std::to_string(revertive) + " " + std::to_string(0x10005),
                                                  "block " + std::to_string(textRevertive) + " 3"}));
    ASSERT_EQ(driver.requests().size(), 1u);  // the registration; a block's answer would be a request
}

TEST(DriverProcess, OrdersFromAnyWindowButItsProgramsOwnAreIgnored) {
    SimulatedDriver driver(12);
    Link link;
    SendMessageA(driver.window(), registerCopyData, kelm_winmsg::handleWord(link.window) & 0xFFFF, 12);
    link.got.clear();
    // An order to tell the link the driver is gone, from the link's window rather than the driver's owner.
    const orders::SendOrder order{static_cast<std::uint32_t>(kelm_winmsg::handleWord(link.window)), driverGone, 0, 0};
    COPYDATASTRUCT block{orders::tag | orders::send, sizeof order, const_cast<orders::SendOrder*>(&order)};
    EXPECT_EQ(SendMessageA(driver.window(), WM_COPYDATA, kelm_winmsg::handleWord(link.window),
                           reinterpret_cast<LPARAM>(&block)),
              0);
    EXPECT_TRUE(link.got.empty());
    EXPECT_TRUE(IsWindow(driver.window()));
}

TEST(DriverProcess, EndsInTheMiddleOfARequestWithoutAnAnswer) {
    SimulatedDriver driver(12);
    const HWND window = driver.window();
    driver.vanishOnNextRequest = true;
    EXPECT_EQ(SendMessageA(window, askTxRx, 0, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SendMessageA(window, askTxRx, 0, 0), 0);  // a handle that is gone
    driver.sendRevertive(1, 1);                       // to nobody
}

// A link is registered by the low word of its window's number. Once that window is gone, the
// word names whatever window takes its place next, anywhere on the desktop: here another
// driver's process window, as when another program's driver starts. It hears none of what the
// first driver sends.
TEST(DriverProcess, ALinksNumberNowNamingAnotherProgramsWindowIsSentNothing) {
    SimulatedDriver driver(12);
    SimulatedDriver stranger(13);
    const WPARAM strangersWord = kelm_winmsg::handleWord(stranger.window()) & 0xFFFF;
    driver.answer({registerCopyData, strangersWord, 12, "", false});
    ASSERT_EQ(driver.hosts().size(), 1u);
    ASSERT_TRUE(IsWindow(driver.hosts()[0]));  // the word alone names the stranger's window
    stranger.clearRequests();

    driver.sendRevertive(5, 1);
    driver.sendTextRevertive(5, "x");
    driver.offerCommand("RC 13 1 2 '' 0");
    driver.becomeTx();
    driver.gone();
    EXPECT_TRUE(stranger.requests().empty()) << stranger.requests().size() << " requests, the first message "
                                             << stranger.requests()[0].message;
}

}  // namespace
