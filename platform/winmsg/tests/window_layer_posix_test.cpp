/*
 * Drives the window calls through one recording procedure, which logs each message it gets and
 * reacts to a few made-up numbers by sending, posting or answering. The tests then compare the log
 * with the order and targets they expect. Creating a window logs a WM_CREATE, so the tests clear
 * the log after their setup. A last test loads a provided library by name and follows its load
 * count.
 */
#include "kelm_winmsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    std::string data;
};

std::vector<Seen> seen;

using kelm_winmsg::createWindow;
// Where the procedure sends 901 when it gets 900; zero turns the reply off.
HWND replyTo = 0;

// Reactions by number: 900 sends 901 to replyTo, 902 posts 903 to the same window, and 905 returns
// 42.
LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::string data;
    if (message == WM_COPYDATA) {
        auto* block = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        // Read as a terminated string, so a block sent here must hold a terminator and at least
        // ten bytes, the room "scribbled" needs.
        data = static_cast<const char*>(block->lpData);
        std::strcpy(static_cast<char*>(block->lpData), "scribbled");  // must not reach the sender
    }
    // Logged before the reactions below, so a message stands ahead of the nested ones it causes.
    seen.push_back({hwnd, message, wParam, data});
    if (message == 900 && replyTo) SendMessageA(replyTo, 901, 0, 0);  // a reply inside the send
    if (message == 902) PostMessageA(hwnd, 903, 0, 0);
    return message == 905 ? 42 : 0;
}

class MessageBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        replyTo = 0;
        kelm_winmsg::registerWindowClass("recorder", recordingProc);
    }
    void TearDown() override {
        // Windows go first, because the class cannot be unregistered while one is alive. Those a
        // test has already destroyed just return false.
        for (HWND w : windows) DestroyWindow(w);
        kelm_winmsg::pumpPostedMessages();
        UnregisterClassA("recorder", nullptr);
        kelm_winmsg::setCreateWindowFails(false);
    }
    HWND make(HWND parent) {
        const HWND w = createWindow("recorder", parent, nullptr);
        windows.push_back(w);
        return w;
    }
    std::vector<HWND> windows;
};

TEST_F(MessageBusTest, SendRunsAtOnceAndNestedRepliesArriveBeforeItReturns) {
    const HWND a = make(HWND_MESSAGE);
    const HWND b = make(0);
    seen.clear();
    replyTo = a;
    EXPECT_EQ(SendMessageA(a, 905, 0, 0), 42);
    SendMessageA(b, 900, 0, 0);
    // The log holds 905 to a, 900 to b, then 901 to a, which was sent from inside the second send.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].message, 900u);
    EXPECT_EQ(seen[2].hwnd, a);
    EXPECT_EQ(seen[2].message, 901u);
    EXPECT_EQ(SendMessageA(0xFFF0, 905, 0, 0), 0);  // no such window
}

TEST_F(MessageBusTest, PostedMessagesWaitForThePumpAndDieWithTheirWindow) {
    const HWND a = make(HWND_MESSAGE);
    const HWND b = make(HWND_MESSAGE);
    seen.clear();
    SendMessageA(a, 902, 0, 0);  // posts 903 to itself
    PostMessageA(b, 904, 0, 0);
    PostMessageA(a, 903, 0, 0);
    // Only 902 has run; the queue now holds 903 for a, 904 for b and 903 for a.
    EXPECT_EQ(seen.size(), 1u);
    MSG msg{};
    // Takes the first 903. The next peek finds nothing, as the waiting 904 belongs to b.
    EXPECT_TRUE(PeekMessageA(&msg, a, 903, 903, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, a, 904, 904, PM_REMOVE));
    DestroyWindow(b);
    seen.clear();
    // Destroying b dropped its 904, so just the second 903 is left to pump.
    EXPECT_EQ(kelm_winmsg::pumpPostedMessages(), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, 903u);
    EXPECT_FALSE(PostMessageA(b, 904, 0, 0));
}

TEST_F(MessageBusTest, CopyDataIsCopiedForTheReceiverAndBroadcastSkipsMessageOnlyWindows) {
    const HWND hidden = make(HWND_MESSAGE);
    const HWND top = make(0);
    seen.clear();
    char text[16] = "hello";
    // The whole 16-byte array is sent, which leaves the receiver room to overwrite its copy.
    COPYDATASTRUCT block{7, sizeof text, text};
    SendMessageA(HWND_BROADCAST, WM_COPYDATA, hidden, reinterpret_cast<LPARAM>(&block));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, top);
    EXPECT_EQ(seen[0].data, "hello");
    EXPECT_STREQ(text, "hello");
}

TEST_F(MessageBusTest, WindowLifecycle) {
    kelm_winmsg::setCreateWindowFails(true);
    EXPECT_EQ(createWindow("recorder", HWND_MESSAGE, nullptr), 0u);
    kelm_winmsg::setCreateWindowFails(false);
    EXPECT_EQ(createWindow("nope", HWND_MESSAGE, nullptr), 0u);
    // Made without the fixture's make, so this test has to destroy it itself.
    const HWND a = createWindow("recorder", HWND_MESSAGE, nullptr);
    ASSERT_NE(a, 0u);
    EXPECT_LT(a, 0xFFFFu);
    char name[8];
    // The buffer holds seven of the eight letters and the terminator.
    EXPECT_EQ(GetClassNameA(a, name, sizeof name), 7);
    EXPECT_STREQ(name, "recorde");
    SetWindowLongPtrA(a, 0, 99);
    EXPECT_EQ(GetWindowLongPtrA(a, 0), 99);
    EXPECT_FALSE(UnregisterClassA("recorder", nullptr));  // in use
    seen.clear();
    EXPECT_TRUE(DestroyWindow(a));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(a));
    // Works now that the last window of the class is gone; the second attempt in TearDown then
    // just returns false.
    EXPECT_TRUE(UnregisterClassA("recorder", nullptr));
}

}  // namespace

#include "kelm_winlib.h"

namespace {

int seven(int) { return 7; }

TEST(LibrariesTest, ProvidedLibrariesLoadByNameWithoutCaseAndCountTheirLoads) {
    kelm_winmsg::provideLibrary("lane.dll", {{"find", reinterpret_cast<void*>(&seven)}});
    EXPECT_EQ(LoadLibraryA("missing.dll"), nullptr);
    HMODULE module = LoadLibraryA("LANE.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(kelm_winmsg::loadedLibraryCount(), 1);
    EXPECT_EQ(GetProcAddress(module, "other"), nullptr);
    // The pointer must be cast back to the exact type of seven before the call.
    auto find = reinterpret_cast<int (*)(int)>(GetProcAddress(module, "find"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find(1), 7);
    EXPECT_TRUE(FreeLibrary(module));
    // The single load has already been given back, so a second release is refused and the count
    // stays at zero.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(kelm_winmsg::loadedLibraryCount(), 0);
    kelm_winmsg::removeLibrary("lane.dll");
    EXPECT_EQ(LoadLibraryA("lane.dll"), nullptr);
}

}  // namespace
