// A driver process as the external-control links see it: a top-level window that takes
// registrations, answers state queries and slot reads, records every request, and sends
// revertives, commands and state changes to the hosts registered with it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kelm_winmsg.h"

namespace kelm_winmsg {

class SimulatedDriver {
public:
    explicit SimulatedDriver(int device);
    ~SimulatedDriver();
    SimulatedDriver(const SimulatedDriver&) = delete;
    SimulatedDriver& operator=(const SimulatedDriver&) = delete;

    struct Request {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string text;  // of copy-data requests
    };

    HWND window() const { return window_; }
    int device() const { return device_; }
    const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // Texts of the commands (message 2777) received, in order.
    std::vector<std::string> commands() const;

    // The answer to a state query (2732): 1 RX, 2 TX, 3 TX forced, other values unknown.
    int stateAnswer = 2;
    // Whether a broadcast registration for this device is answered with 2042.
    bool answersBroadcast = true;
    // Slot texts returned for reads (2778); a missing slot is asked of slotReader, when set, and
    // otherwise reads as an empty text.
    std::map<int, std::string> slots;
    std::function<std::string(int index)> slotReader;
    // Sees every request once it is recorded, before it is answered (a host program carries
    // out commands with it).
    std::function<void(const Request&)> onRequest;
    // The driver process ends in the middle of the next request other than a registration: the
    // request is recorded, no reply is sent and the window is gone when the send returns.
    bool vanishOnNextRequest = false;
    // Hosts registered (host window -> device), in order of registration.
    const std::vector<HWND>& hosts() const { return hosts_; }

    // Messages to every registered host, as a driver sends them.
    void sendRevertive(int index, int value, UINT message = 2742);
    void sendTextRevertive(int index, const std::string& text);
    void offerCommand(const std::string& text);
    void becomeTx();
    void becomeRx();
    void gone();
    // Raw messages, for what a faulty driver may send: any message, and a copy-data block of
    // any size whose bytes are data (cut or padded with zeros, no terminator added).
    void sendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void sendBlock(UINT message, WPARAM wParam, const std::string& data, std::uint32_t size);
    // The process ends: the window is destroyed (nothing is sent; see gone()).
    void closeWindow();

private:
    static LRESULT windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Records a request; false when the driver vanished on it.
    bool record(const Request& request);
    std::string slotText(int index) const;
    void toHosts(UINT message, WPARAM wParam, LPARAM lParam);

    int device_;
    HWND window_ = 0;
    std::vector<Request> requests_;
    std::vector<HWND> hosts_;
};

}  // namespace kelm_winmsg
