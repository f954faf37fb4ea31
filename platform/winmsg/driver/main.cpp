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

#include "kelm_driver_messages.h"
#include "sim_driver_orders.h"

namespace {

namespace orders = kelm_winmsg::sim_driver_orders;
using namespace kelm_winmsg::driver_messages;

constexpr UINT_PTR watchTimer = 1;

HWND controller = nullptr;
DWORD controllerProcess = 0;
HWND ownWindow = nullptr;
int device = 0;
bool quietReplies = false;       // inside a quiet block order: the links' replies are not requests
char replyText[textBlockSize] = {};

void note(const char* text) {
    std::fprintf(stderr, "kelm_sim_driver %d: %s\n", device, text);
    std::fflush(stderr);
}

HWND fromNumber(std::uint64_t number) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(number)); }

LRESULT toController(std::uint32_t order, const void* data, DWORD size) {
    COPYDATASTRUCT block{orders::tag | order, size, const_cast<void*>(data)};
    return SendMessageA(controller, WM_COPYDATA, reinterpret_cast<WPARAM>(ownWindow), reinterpret_cast<LPARAM>(&block));
}

// The driver ends in the middle of a request: its window goes first, as when a process dies.
[[noreturn]] void vanish() {
    DestroyWindow(ownWindow);
    ExitProcess(0);
}

// A request of a link: reported, then carried out as the controller says.
LRESULT request(UINT message, WPARAM wParam, LPARAM lParam, const COPYDATASTRUCT* block) {
    orders::RequestReport report{};
    report.message = message;
    report.wParam = wParam;
    report.lParam = lParam;
    HWND sender = nullptr;
    if (block) {
        report.copyData = 1;
        report.message = messageOf(block->dwData);
        report.wParam = wParamOf(block->dwData);
        report.lParam = 0;
        sender = fromNumber(wParam & 0xFFFF);
        // Only the block's own bytes, up to its first NUL or its end.
        if (block->lpData)
            for (DWORD i = 0; i < block->cbData && i < textBlockSize - 1; ++i) {
                const char c = static_cast<const char*>(block->lpData)[i];
                if (!c) break;
                report.text[i] = c;
            }
        if (quietReplies && report.message == reply) return 1;
    } else if (message == registerCopyData || message == registerInterfaceLibrary) {
        // A broadcast registration reaches the drivers of every program on the desktop; this one
        // serves the links of the program that started it.
        DWORD hostProcess = 0;
        GetWindowThreadProcessId(fromNumber(wParam & 0xFFFF), &hostProcess);
        if (hostProcess != controllerProcess) return 0;
    }
    std::memset(replyText, 0, sizeof replyText);
    const LRESULT verdict = toController(orders::request, &report, sizeof report);
    if (verdict & orders::vanish) vanish();
    if (block && report.message == readSlot) {
        // Answered before the send returns, the slot's number as the reply's value.
        COPYDATASTRUCT answer{dataWord(reply, static_cast<WPARAM>(std::atoi(replyText))), textBlockSize, replyText};
        SendMessageA(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(ownWindow), reinterpret_cast<LPARAM>(&answer));
    }
    if (!block && (verdict & orders::announceWindow))
        SendMessageA(fromNumber(wParam & 0xFFFF), driverWindow, reinterpret_cast<WPARAM>(ownWindow), 0);
    return verdict & orders::resultMask;
}

LRESULT order(const COPYDATASTRUCT& block) {
    const std::uint32_t what = static_cast<std::uint32_t>(block.dwData & 0xFFFF);
    switch (what) {
    case orders::send: {
        if (block.cbData != sizeof(orders::SendOrder) || !block.lpData) break;
        orders::SendOrder send;
        std::memcpy(&send, block.lpData, sizeof send);
        return SendMessageA(fromNumber(send.target), send.message, static_cast<WPARAM>(send.wParam),
                            static_cast<LPARAM>(send.lParam));
    }
    case orders::block: {
        if (block.cbData < sizeof(orders::BlockOrder) || !block.lpData) break;
        orders::BlockOrder header;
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
    case orders::close:
        DestroyWindow(ownWindow);
        return 1;
    case orders::reply:
        std::memset(replyText, 0, sizeof replyText);
        if (block.lpData) std::memcpy(replyText, block.lpData, std::min<DWORD>(block.cbData, textBlockSize - 1));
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
        if (orders::isOrder(block->dwData)) {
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
    windowClass.lpszClassName = simulatedDriverClass;
    RegisterClassA(&windowClass);
    // Top-level (so that broadcast registrations reach it) and never shown.
    ownWindow = CreateWindowExA(0, windowClass.lpszClassName, argv[3], WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    if (!ownWindow) {
        note("window not created");
        return 1;
    }
    SetTimer(ownWindow, watchTimer, 500, nullptr);
    toController(orders::started, nullptr, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
