// A driver process as the external-control links see it: a top-level window that takes
// registrations, answers state queries and slot reads, records every request, and sends
// revertives, commands and state changes to the hosts registered with it.
#pragma once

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
    // Slot texts returned for reads (2778); a missing slot reads as an empty text.
    std::map<int, std::string> slots;
    // Hosts registered (host window -> device), in order of registration.
    const std::vector<HWND>& hosts() const { return hosts_; }

    // Messages to every registered host, as a driver sends them.
    void sendRevertive(int index, int value, UINT message = 2742);
    void sendTextRevertive(int index, const std::string& text);
    void offerCommand(const std::string& text);
    void becomeTx();
    void becomeRx();
    void gone();

private:
    static LRESULT windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void toHosts(UINT message, WPARAM wParam, LPARAM lParam);

    int device_;
    HWND window_ = 0;
    std::vector<Request> requests_;
    std::vector<HWND> hosts_;
};

}  // namespace kelm_winmsg
