// kelm_sim_driver <controller window> <device> <title>: a simulated driver process for Windows.
//
// Its hidden top-level window is what the external-control links talk to, from their own process:
// registrations (also broadcast), state queries, commands and slot reads in copy-data blocks. What
// it answers is decided by the object standing for it in the host program (the controller), which
// it asks about every request; what it sends to the links it is told by the controller. Its
// title is what the look-up libraries find it by. It ends when told to, when a request is to find
// it gone, or when its controller's window goes (the host program has ended).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver_protocol.h"

namespace {

namespace protocol = kelm_winmsg::driver_protocol;

constexpr UINT readSlot = 2778, replyMessage = 2984, driverWindowMessage = 2042;
constexpr UINT registerCopyData = 0xC00C, registerInterfaceLibrary = 0xC070;
constexpr UINT_PTR watchTimer = 1;

HWND controller = nullptr;
DWORD controllerProcess = 0;
HWND ownWindow = nullptr;
int device = 0;
bool quietReplies = false;       // inside a quiet block order: the links' replies are not requests
char replyText[protocol::textSize] = {};

void note(const char* text) {
    std::fprintf(stderr, "kelm_sim_driver %d: %s\n", device, text);
    std::fflush(stderr);
}

HWND fromNumber(std::uint64_t number) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(number)); }

LRESULT toController(std::uint32_t order, const void* data, DWORD size) {
    COPYDATASTRUCT block{protocol::tag | order, size, const_cast<void*>(data)};
    return SendMessageA(controller, WM_COPYDATA, reinterpret_cast<WPARAM>(ownWindow), reinterpret_cast<LPARAM>(&block));
}

// The driver ends in the middle of a request: its window goes first, as when a process dies.
[[noreturn]] void vanish() {
    DestroyWindow(ownWindow);
    ExitProcess(0);
}

// A request of a link: reported, then carried out as the controller says.
LRESULT request(UINT message, WPARAM wParam, LPARAM lParam, const COPYDATASTRUCT* block) {
    protocol::RequestReport report{};
    report.message = message;
    report.wParam = wParam;
    report.lParam = lParam;
    HWND sender = nullptr;
    if (block) {
        report.copyData = 1;
        report.message = static_cast<std::uint32_t>((block->dwData >> 16) & 0xFFFF);
        report.wParam = block->dwData & 0xFFFF;
        report.lParam = 0;
        sender = fromNumber(wParam & 0xFFFF);
        // Only the block's own bytes, up to its first NUL or its end.
        if (block->lpData)
            for (DWORD i = 0; i < block->cbData && i < protocol::textSize - 1; ++i) {
                const char c = static_cast<const char*>(block->lpData)[i];
                if (!c) break;
                report.text[i] = c;
            }
        if (quietReplies && report.message == replyMessage) return 1;
    } else if (message == registerCopyData || message == registerInterfaceLibrary) {
        // A broadcast registration reaches the drivers of every program on the desktop; this one
        // serves the links of the program that started it.
        DWORD hostProcess = 0;
        GetWindowThreadProcessId(fromNumber(wParam & 0xFFFF), &hostProcess);
        if (hostProcess != controllerProcess) return 0;
    }
    std::memset(replyText, 0, sizeof replyText);
    const LRESULT verdict = toController(protocol::request, &report, sizeof report);
    if (verdict & protocol::vanish) vanish();
    if (block && report.message == readSlot) {
        // Answered before the send returns, the slot's number as the reply's value.
        COPYDATASTRUCT answer{(static_cast<ULONG_PTR>(replyMessage) << 16) | (std::atoi(replyText) & 0xFFFF),
                              protocol::textSize, replyText};
        SendMessageA(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(ownWindow), reinterpret_cast<LPARAM>(&answer));
    }
    if (!block && (verdict & protocol::announceWindow))
        SendMessageA(fromNumber(wParam & 0xFFFF), driverWindowMessage, reinterpret_cast<WPARAM>(ownWindow), 0);
    return verdict & protocol::resultMask;
}

LRESULT order(const COPYDATASTRUCT& block) {
    const std::uint32_t what = static_cast<std::uint32_t>(block.dwData & 0xFFFF);
    switch (what) {
    case protocol::send: {
        if (block.cbData != sizeof(protocol::SendOrder) || !block.lpData) break;
        protocol::SendOrder send;
        std::memcpy(&send, block.lpData, sizeof send);
        return SendMessageA(fromNumber(send.target), send.message, static_cast<WPARAM>(send.wParam),
                            static_cast<LPARAM>(send.lParam));
    }
    case protocol::block: {
        if (block.cbData < sizeof(protocol::BlockOrder) || !block.lpData) break;
        protocol::BlockOrder header;
        std::memcpy(&header, block.lpData, sizeof header);
        std::vector<char> bytes(static_cast<const char*>(block.lpData) + sizeof header,
                                static_cast<const char*>(block.lpData) + block.cbData);
        COPYDATASTRUCT data{static_cast<ULONG_PTR>(header.dataWord), static_cast<DWORD>(bytes.size()),
                            bytes.empty() ? nullptr : bytes.data()};
        const bool outer = quietReplies;
        quietReplies = header.quiet != 0;
        const LRESULT result = SendMessageA(fromNumber(header.target), WM_COPYDATA, reinterpret_cast<WPARAM>(ownWindow),
                                            reinterpret_cast<LPARAM>(&data));
        quietReplies = outer;
        return result;
    }
    case protocol::close:
        DestroyWindow(ownWindow);
        return 1;
    case protocol::reply:
        std::memset(replyText, 0, sizeof replyText);
        if (block.lpData) std::memcpy(replyText, block.lpData, std::min<DWORD>(block.cbData, protocol::textSize - 1));
        return 1;
    default:
        break;
    }
    note("malformed order from the controller ignored");
    return 0;
}

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA: {
        const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!block) return 0;
        if (protocol::isOrder(block->dwData)) {
            if (reinterpret_cast<HWND>(wParam) != controller) {
                note("order from a window that is not the controller ignored");
                return 0;
            }
            return order(*block);
        }
        return request(message, wParam, lParam, block);
    }
    case WM_TIMER:
        if (wParam == watchTimer && !IsWindow(controller)) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        if (message >= WM_USER) return request(message, wParam, lParam, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelm_sim_driver <controller window> <device> <title>\n");
        return 2;
    }
    controller = fromNumber(std::strtoull(argv[1], nullptr, 0));
    device = std::atoi(argv[2]);
    if (!IsWindow(controller) || !GetWindowThreadProcessId(controller, &controllerProcess)) {
        note("no controller window");
        return 2;
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "kelmSimulatedDriver";
    RegisterClassA(&windowClass);
    // Top-level (so that broadcast registrations reach it) and never shown.
    ownWindow = CreateWindowExA(0, windowClass.lpszClassName, argv[3], WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    if (!ownWindow) {
        note("window not created");
        return 1;
    }
    SetTimer(ownWindow, watchTimer, 500, nullptr);
    toController(protocol::started, nullptr, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
