// Driver processes in the simulator: the site lines that declare them, the look-up libraries
// that find them, what they do with requests, and the delivery of the window messages that
// components' own windows get.
#include "driver_component.h"
#include "panel_host/testing.h"

#include "kelm_driver_messages.h"
#include "kelm_win32.h"
#include "kelm_winlib.h"
#include "kelm_winmsg.h"

#include <gmock/gmock.h>

namespace panel_host::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using kelm_winmsg::handleWord;
using kelm_winmsg::windowFromWord;
using namespace kelm_winmsg::driver_messages;

// Lines are applied in order to one site, and the order matters: the slot lines for 12 need the
// router line before them, while driver 99 was never declared and its slot line is refused.
TEST(DriverLines, DeclareDriversAndTheirReadAnswers) {
    struct Case {
        const char* line;
        bool understood;
    };
    const Case cases[] = {
        {"driver 12 router", true},       {"driver 30 gpi rx", true},     {"driver 40 multiviewer tx", true},
        {"driver 41 infodriver", true},   {"driver 12 slot 7 CAM 2", true}, {"driver 12 slot 8", true},
        {"driver 12 modem", false},       {"driver x router", false},     {"driver 12 router standby", false},
        {"driver 12 router tx more", false}, {"driver 99 slot 1 a", false}, {"driver 12 slot x a", false},
        {"driver", false},
    };
    Site site;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(site.applyDataLine(c.line, &error), c.understood) << c.line << ": " << error;
        if (!c.understood) {
            // The error has to quote the line, so that someone with a long data file can find it.
            EXPECT_THAT(error, HasSubstr(c.line));
        }
    }
    // Drivers 12, 30, 40 and 41. Slot lines add to a driver already there, and a refused line
    // leaves nothing behind.
    ASSERT_EQ(site.drivers.size(), 4u);
    EXPECT_TRUE(site.drivers[0].tx);
    EXPECT_FALSE(site.drivers[1].tx);
    // The text after the slot number keeps its blanks, and a slot line without text stores an
    // empty string.
    EXPECT_EQ(site.drivers[0].slots, (std::map<int, std::string>{{7, "CAM 2"}, {8, ""}}));
}

// A peer standing for an external-control link: a message-only window that registers with a
// driver and keeps what it gets.
class Peer {
public:
    // The class must exist before its window. current() is set last, so messages sent during
    // creation find no peer and get the default handling.
    Peer() {
        kelm_winmsg::registerWindowClass("driversTestPeer", &Peer::procedure);
        window_ = kelm_winmsg::createWindow("driversTestPeer", HWND_MESSAGE, nullptr);
        current() = this;
    }
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    ~Peer() {
        DestroyWindow(window_);
        UnregisterClassA("driversTestPeer", nullptr);
        current() = nullptr;
    }
    HWND window() const { return window_; }
    // Sends the text in a zeroed block of fixed size, cut if need be so that a NUL remains at its
    // end. The index in the data word is 0 here, so a read of another index has to be built by
    // hand. SendMessageA returns only after the driver has handled the block, so the local buffer
    // lives long enough.
    LRESULT request(HWND driver, unsigned message, const std::string& text) {
        char buffer[textBlockSize] = {};
        text.copy(buffer, sizeof buffer - 1);
        COPYDATASTRUCT block{dataWord(message, 0), sizeof buffer, buffer};
        return SendMessageA(driver, WM_COPYDATA, handleWord(window_), reinterpret_cast<LPARAM>(&block));
    }
    std::vector<std::string> got;
    std::string lastReply;

private:
    // The window procedure is a plain function with no object of its own, so it finds the peer
    // here. Only one Peer can therefore exist at a time.
    static Peer*& current() {
        static Peer* peer = nullptr;
        return peer;
    }
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Peer* peer = current();
        // The system's own messages (on Windows the creation asks whether to go on) get the default.
        if (!peer || (message != WM_COPYDATA && message < WM_USER)) return DefWindowProcA(hwnd, message, wParam, lParam);
        if (message == WM_COPYDATA) {
            // A reply, or a text revertive from a driver in another process (Windows).
            const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const std::string text(static_cast<const char*>(block->lpData));
            if (messageOf(block->dwData) == textRevertive)
                peer->got.push_back("text " + std::to_string(wParamOf(block->dwData)) + " " + text);
            else
                peer->lastReply = text;
        } else if (message == revertive) {
            // The low 16 bits are the index and the high 16 the value: destination 3 taking source
            // 4 arrives as 4 * 65536 + 3 = 262147 and is kept as "revertive 3 4".
            const auto packed = static_cast<std::uint32_t>(lParam);
            peer->got.push_back("revertive " + std::to_string(packed & 0xFFFF) + " " + std::to_string(packed >> 16));
        } else if (message == textRevertive) {
            // Here lParam is a pointer within this process; the text is copied at once, as the
            // sender need not keep it after the call.
            peer->got.push_back("text " + std::to_string(wParam) + " " + reinterpret_cast<const char*>(lParam));
        } else {
            peer->got.push_back("message " + std::to_string(message));
        }
        return 0;
    }
    HWND window_ = 0;
};

using WindowLookup = HWND (*)(int);

// Gives 0 for a missing library, a missing export and an unknown device alike. Each load is paired
// with a FreeLibrary after the call, which the check for libraries left loaded depends on.
HWND lookUp(const char* library, const char* exportName, int device) {
    HMODULE module = LoadLibraryA(library);
    if (!module) return 0;
    auto lookup = reinterpret_cast<WindowLookup>(reinterpret_cast<void (*)()>(GetProcAddress(module, exportName)));
    HWND window = lookup ? lookup(device) : 0;
    FreeLibrary(module);
    return window;
}

class DriversTest : public ::testing::Test {
protected:
    // The false makes driver 40 RX, while 12 and 30 are TX by default. The function is static
    // because it is called to initialise host, before the fixture is complete.
    static Site site() {
        return SiteBuilder()
            .router(12, 4, 8)
            .crosspoint(12, 3, 2)
            .info(40, 5, "five")
            .driver(12, DriverKind::Router)
            .driver(30, DriverKind::Gpi)
            .driver(40, DriverKind::Multiviewer, false)
            .build();
    }
    TestHost host{site()};
};

TEST_F(DriversTest, TheLookUpLibrariesFindDriversByKind) {
    EXPECT_EQ(handleWord(lookUp(routerLookUpLibrary, routerLookUp, 12)), host.driver(12)->window());
    // Library names compare without case, as Windows file names do.
    EXPECT_EQ(handleWord(lookUp("DATALANE.DLL", infodriverLookUp, 40)), host.driver(40)->window());
    // A GPI card makes itself known only by answering a broadcast; a router is no infodriver.
    EXPECT_EQ(handleWord(lookUp(routerLookUpLibrary, routerLookUp, 30)), 0u);
    EXPECT_EQ(handleWord(lookUp(infodriverLookUpLibrary, infodriverLookUp, 12)), 0u);
    EXPECT_EQ(handleWord(lookUp(routerLookUpLibrary, routerLookUp, 13)), 0u);
    // The device itself stays in the site; only its driver process ends, and that alone makes the
    // look-up fail.
    host.driver(12)->goAway();
    EXPECT_EQ(handleWord(lookUp(routerLookUpLibrary, routerLookUp, 12)), 0u);
#ifdef _WIN32
    EXPECT_EQ(GetModuleHandleA(routerLookUpLibrary), nullptr);
#else
    EXPECT_EQ(kelm_winmsg::loadedLibraryCount(), 0);
#endif
}

// The router driver is TX and the multiviewer RX, so the same steps show a command carried out by
// one and refused by the other.
TEST_F(DriversTest, AnswersReadsFromTheDeviceAndCarriesOutCommandsOnlyWhileTx) {
    Peer peer;
    Driver& router = *host.driver(12);
    Driver& multiviewer = *host.driver(40);
    // The registration carries the peer's window in wParam and the device number in lParam.
    SendMessageA(windowFromWord(router.window()), registerCopyData, handleWord(peer.window()), 12);
    SendMessageA(windowFromWord(multiviewer.window()), registerCopyData, handleWord(peer.window()), 40);
    EXPECT_EQ(SendMessageA(windowFromWord(multiviewer.window()), askTxRx, 0, 0), stateRx);

    peer.request(windowFromWord(router.window()), readSlot, "");
    EXPECT_EQ(peer.lastReply, "");  // a read of index 0: no crosspoint
    // Index 3 goes into the data word, which request() leaves at 0, so this block is sent
    // directly.
    std::vector<char> empty(textBlockSize, '\0');
    COPYDATASTRUCT read{dataWord(readSlot, 3), textBlockSize, empty.data()};
    SendMessageA(windowFromWord(router.window()), WM_COPYDATA, handleWord(peer.window()), reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(peer.lastReply, "2");  // destination 3 carries source 2
    // A slot text set on the driver takes precedence over the device: the crosspoint still has
    // source 2, but the read now answers 17.
    router.setSlot(3, "17");
    SendMessageA(windowFromWord(router.window()), WM_COPYDATA, handleWord(peer.window()), reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(peer.lastReply, "17");

    peer.request(windowFromWord(router.window()), commandToDriver, "RC 12 4 3 'FULL' 0");
    peer.request(windowFromWord(router.window()), commandToDriver, "RC 13 4 3 'FULL' 0");  // not its device
    peer.request(windowFromWord(multiviewer.window()), commandToDriver, "IW 40 'x' 5 0");  // RX: left alone
    int source = 0;
    // Source 4 shows that the first command was carried out on the device, and that neither the
    // text set by setSlot nor the command for device 13 touched the crosspoint.
    EXPECT_TRUE(host.devices().crosspoint(12, 3, &source));
    EXPECT_EQ(source, 4);
    // Each driver announced its window when the peer registered.
    const std::string announced = "message " + std::to_string(driverWindow);
    // One announcement for each registration, then one revertive for the one command that took
    // effect. The refused commands cause none.
    EXPECT_THAT(peer.got, ElementsAre(announced, announced, "revertive 3 4"));
    std::string text;
    EXPECT_TRUE(host.devices().slot(40, 5, &text));
    EXPECT_EQ(text, "five");
    // The received list records what arrived, not what was done, so the command for device 13 is
    // in it too.
    EXPECT_THAT(router.takeReceived(), ElementsAre("register copy-data 12", "read 0", "read 3", "read 3",
                                                   "RC 12 4 3 'FULL' 0", "RC 13 4 3 'FULL' 0"));
    EXPECT_THAT(host.transcript().notes(), Contains(HasSubstr("(the driver is RX): IW 40 'x' 5 0")));

    // Changes of the device from the host side reach the links too.
    host.setSlot(40, 6, "six");
    // A text revertive joins slot and text with a comma, and its wParam is the device.
    EXPECT_THAT(peer.got, ElementsAre(announced, announced, "revertive 3 4", "text 40 6,six"));
}

TEST_F(DriversTest, WindowMessagesRunAsTheirComponentsCodeAfterTheQueue) {
    // A component whose window posts to itself, as a link does on a driver's revertive.
    struct Windowed {
        HWND window = 0;
        bool inCallback = false;
        bool reentered = false;
        DriverComponent* component = nullptr;
    };
    // Static because the window procedure and the hooks without captures can reach it only that
    // way. It is reset on the next line, so a repeated run in the same process starts afresh.
    static Windowed windowed;
    windowed = Windowed{};
    struct Procedure {
        static LRESULT CALLBACK run(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message != 5000) return DefWindowProcA(hwnd, message, wParam, lParam);
            // Stays false only if the message never runs while the component is still inside its
            // parent callback.
            windowed.reentered |= windowed.inCallback;
            kelm_win32::debugOutput("windowed: posted message");
            windowed.component->send("HN 'from the window'");
            return 0;
        }
    };
    kelm_winmsg::registerWindowClass("driversTestWindowed", &Procedure::run);
    host.registerStub("windowed", [&](kelm_client_callback* port) {
        auto d = makeObject<DriverComponent>(port);
        windowed.component = d.get();
        windowed.window = kelm_winmsg::createWindow("driversTestWindowed", HWND_MESSAGE, nullptr);
        d->onParent = [](const std::string&) {
            windowed.inCallback = true;
            // Posted before the command below is sent, yet it has to run after it: the message
            // waits in the queue until the callback is done.
            PostMessageA(windowed.window, 5000, 0, 0);
            windowed.component->send("HN 'from the callback'");
            windowed.inCallback = false;
        };
        // The component owns the window, so the window must go with it; otherwise a later message
        // would reach a component that no longer exists.
        d->onDestroy = [] { DestroyWindow(windowed.window); };
        return d;
    });
    Component& c = host.create("windowed", "components/windowed");
    c.parent("go");
    EXPECT_FALSE(windowed.reentered);
    EXPECT_THAT(c.notifications(), ElementsAre("from the callback", "from the window"));
    EXPECT_THAT(c.debug(), Contains("windowed: posted message"));

    // A message posted to a window that is gone is dropped with it.
    const HWND window = windowed.window;
    host.destroy(c);
    // Posting to a destroyed window fails, and nothing is queued that could run later.
    EXPECT_FALSE(PostMessageA(window, 5000, 0, 0));
    UnregisterClassA("driversTestWindowed", nullptr);
}

TEST_F(DriversTest, AnEndedDriverDoesNothingButSaySo) {
    Driver& gpi = *host.driver(30);
    gpi.goAway();
    EXPECT_FALSE(gpi.present());
    // None of these three calls may fail or have an effect once the process has ended; the
    // transcript notes them instead.
    gpi.becomeTx();
    gpi.revertive(1, 1);
    gpi.sendMessage(textRevertive, 0, 12345);
    EXPECT_THAT(host.transcript().notes(), Contains("the driver process has ended: no TX"));
    // A new driver may take the number of an ended one, and the look-up by device then gives the
    // new one.
    Driver& again = host.addDriver(DriverSpec{30, DriverKind::Gpi, true, {}});
    EXPECT_EQ(host.driver(30), &again);
    again.sendMessage(textRevertive, 0, 12345);  // a pointer-carrying message is never made up
    EXPECT_THAT(host.transcript().notes(),
                Contains(HasSubstr("message " + std::to_string(textRevertive) + " carries a pointer: not sent")));
}

}  // namespace
}  // namespace panel_host::testing
