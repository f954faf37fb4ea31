// A simulated driver on Windows: the driver's window lives in a process of its own
// (kelm_sim_driver), started next to this program's, so that every message between it and the
// links crosses the process boundary as on a workstation. This object stands for the process: it
// decides the answers the process asks for and tells it what to send.
#include "kelm_sim_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kelm_driver_messages.h"
#include "sim_driver_orders.h"

namespace kelm_winmsg {

namespace orders = sim_driver_orders;
using namespace driver_messages;

namespace {

const char* const controllerClass = "kelmSimulatedDriverController";
constexpr DWORD startTimeoutMs = 20000, closeTimeoutMs = 5000;

// kelm_sim_driver.exe beside this program, unless KELM_SIM_DRIVER names another.
std::string driverProgram() {
    char path[MAX_PATH] = {};
    if (GetEnvironmentVariableA("KELM_SIM_DRIVER", path, sizeof path) > 0) return path;
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string program(path, length);
    const size_t slash = program.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + "kelm_sim_driver.exe";
}

// What the look-up libraries find the driver's window by: its kind and device, and this program
// (a driver serves the links of the program that started it).
std::string title(SimulatedDriver::LookUp lookUp, int device) {
    const char* kind = lookUp == SimulatedDriver::LookUp::router       ? routerKind
                       : lookUp == SimulatedDriver::LookUp::infodriver ? infodriverKind
                                                                       : otherDriverKind;
    return simulatedDriverTitle(kind, device, GetCurrentProcessId());
}

}  // namespace

// The driver's process and the message-only window through which it asks and is told.
class DriverProcess {
public:
    DriverProcess(SimulatedDriver* driver, const std::string& windowTitle) : driver_(driver) {
        registerWindowClass(controllerClass, &DriverProcess::procedure);  // once for the program
        controller_ = createWindow(controllerClass, HWND_MESSAGE, this);
        if (controller_) start(windowTitle);
    }

    ~DriverProcess() {
        end();
        if (controller_) DestroyWindow(controller_);
    }

    // Tells the process to close its window and end, and waits for it (ending it if it hangs).
    void end() {
        if (!process_) return;
        if (IsWindow(driver_->window_)) {
            COPYDATASTRUCT block{orders::tag | orders::close, 0, nullptr};
            SendMessageA(driver_->window_, WM_COPYDATA, reinterpret_cast<WPARAM>(controller_),
                         reinterpret_cast<LPARAM>(&block));
        }
        if (WaitForSingleObject(process_, closeTimeoutMs) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
        CloseHandle(process_);
        process_ = nullptr;
    }

    LRESULT tell(std::uint32_t what, const void* data, DWORD size) {
        if (!IsWindow(driver_->window_)) return 0;
        COPYDATASTRUCT block{orders::tag | what, size, const_cast<void*>(data)};
        return SendMessageA(driver_->window_, WM_COPYDATA, reinterpret_cast<WPARAM>(controller_),
                            reinterpret_cast<LPARAM>(&block));
    }

private:
    void start(const std::string& windowTitle) {
        const std::string program = driverProgram();
        std::string commandLine = "\"" + program + "\" " + std::to_string(handleNumber(controller_)) + " " +
                                  std::to_string(driver_->device_) + " \"" + windowTitle + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &info)) {
            std::fprintf(stderr, "kelm_winmsg: the driver program %s did not start (error %lu)\n", program.c_str(),
                         GetLastError());
            return;
        }
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        // Waits for the window, taking only the messages sent to this thread meanwhile: posted ones
        // stay queued for their owners.
        const DWORD deadline = GetTickCount() + startTimeoutMs;
        while (!driver_->window_) {
            const DWORD now = GetTickCount();
            if (static_cast<int>(deadline - now) <= 0) break;
            const DWORD woken = MsgWaitForMultipleObjects(1, &process_, FALSE, deadline - now, QS_SENDMESSAGE);
            if (woken != WAIT_OBJECT_0 + 1) break;  // the process ended, or no answer in time
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        if (!driver_->window_)
            std::fprintf(stderr, "kelm_winmsg: the driver process of device %d did not open its window\n",
                         driver_->device_);
    }

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE)
            SetWindowLongPtrA(hwnd, 0,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<DriverProcess*>(GetWindowLongPtrA(hwnd, 0));
        if (!self || message != WM_COPYDATA) return DefWindowProcA(hwnd, message, wParam, lParam);
        return self->fromProcess(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    }

    LRESULT fromProcess(HWND sender, const COPYDATASTRUCT* block) {
        if (!block || !orders::isOrder(block->dwData)) return 0;
        const auto what = static_cast<std::uint32_t>(block->dwData & 0xFFFF);
        if (what == orders::started && !driver_->window_ && processOwns(sender)) {
            driver_->window_ = sender;
            return 1;
        }
        if (sender != driver_->window_ || !driver_->window_) return 0;  // only its own driver's window
        if (what != orders::request || block->cbData != sizeof(orders::RequestReport) || !block->lpData) return 0;
        orders::RequestReport report;
        std::memcpy(&report, block->lpData, sizeof report);
        report.text[sizeof report.text - 1] = '\0';
        const SimulatedDriver::Answer answered =
            driver_->answer({report.message, static_cast<WPARAM>(report.wParam), static_cast<LPARAM>(report.lParam),
                             report.text, report.copyData != 0});
        if (answered.vanish) return orders::vanish;
        if (!answered.replyText.empty()) tell(orders::reply, answered.replyText.c_str(),
                                              static_cast<DWORD>(answered.replyText.size() + 1));
        return (answered.result & orders::resultMask) | (answered.announce ? orders::announceWindow : 0);
    }

    bool processOwns(HWND window) const {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return process_ && owner == GetProcessId(process_);
    }

    SimulatedDriver* driver_;
    HWND controller_ = nullptr;
    HANDLE process_ = nullptr;
};

SimulatedDriver::SimulatedDriver(int device, LookUp lookUp) : device_(device) {
    process_ = new DriverProcess(this, title(lookUp, device));
}

SimulatedDriver::~SimulatedDriver() {
    delete process_;
    window_ = nullptr;
}

void SimulatedDriver::closeWindow() {
    process_->end();
    window_ = nullptr;  // its number may soon belong to another window
}

void SimulatedDriver::toHosts(UINT message, WPARAM wParam, LPARAM lParam) {
    const std::vector<HWND> targets = hosts_;
    for (HWND host : targets) {
        if (!isOwnWindow(host)) continue;  // gone, or its number now another program's window
        const orders::SendOrder send{handleNumber(host), message, wParam, lParam};
        process_->tell(orders::send, &send, sizeof send);
    }
}

void SimulatedDriver::blockToHosts(std::uintptr_t dataWord, const std::string& bytes, bool quiet) {
    const std::vector<HWND> targets = hosts_;
    for (HWND host : targets) {
        if (!isOwnWindow(host)) continue;  // gone, or its number now another program's window
        const orders::BlockOrder header{handleNumber(host), quiet ? 1u : 0u, dataWord};
        std::vector<char> order(sizeof header + bytes.size());
        std::memcpy(order.data(), &header, sizeof header);
        if (!bytes.empty()) std::memcpy(order.data() + sizeof header, bytes.data(), bytes.size());
        process_->tell(orders::block, order.data(), static_cast<DWORD>(order.size()));
    }
}

namespace {
// A text block: the text, NUL-padded to the size of the drivers' text blocks.
std::string textBlock(const std::string& text) {
    std::string bytes(textBlockSize, '\0');
    text.copy(&bytes[0], textBlockSize - 1);
    return bytes;
}
}  // namespace

// Another process's pointer means nothing here: texts go in copy-data blocks.
void SimulatedDriver::sendTextRevertive(int index, const std::string& text) {
    blockToHosts(dataWord(textRevertive, static_cast<WPARAM>(device_)), textBlock(std::to_string(index) + "," + text),
                 true);
}

void SimulatedDriver::offerCommand(const std::string& text) {
    blockToHosts(dataWord(command, 0), textBlock(text), true);
}

void SimulatedDriver::sendBlock(UINT message, WPARAM wParam, const std::string& data, std::uint32_t size) {
    std::string bytes(size, '\0');
    data.copy(&bytes[0], std::min<size_t>(data.size(), size));
    blockToHosts(dataWord(message, wParam), bytes, false);
}

}  // namespace kelm_winmsg
