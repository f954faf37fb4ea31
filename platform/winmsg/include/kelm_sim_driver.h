// A driver process as the external-control links see it: a top-level window that takes
// registrations, answers state queries and slot reads, records every request, and sends
// revertives, commands and state changes to the hosts registered with it.
//
// On Linux the window lives in this process, on the stand-in's window table. On Windows it is
// the window of a process of its own (the program kelm_sim_driver), as a workstation's drivers
// are: every message between it and the links crosses the process boundary, and this object
// stands for the process, deciding its answers when it asks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kelm_driver_messages.h"
#include "kelm_winmsg.h"

namespace kelm_winmsg {

class SimulatedDriver {
public:
    // How the look-up libraries find the driver: pathlane.dll grdHwnd finds a router driver,
    // datalane.dll infoHwnd an infodriver. On Linux the libraries are provided in-process and
    // this is not used.
    enum class LookUp { none, router, infodriver };

    explicit SimulatedDriver(int device, LookUp lookUp = LookUp::none);
    ~SimulatedDriver();
    SimulatedDriver(const SimulatedDriver&) = delete;
    SimulatedDriver& operator=(const SimulatedDriver&) = delete;

    struct Request {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string text;  // of copy-data requests
        bool copyData;     // came as a copy-data block (message and wParam from its data word)
    };

    HWND window() const { return window_; }
    int device() const { return device_; }
    const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // Texts of the commands (commandToDriver) received, in order.
    std::vector<std::string> commands() const;

    // The answer to a state query (askTxRx): stateRx, stateTx, stateTxForced; other values unknown.
    int stateAnswer = driver_messages::stateTx;
    // Whether a broadcast registration for this device is answered with driverWindow.
    bool answersBroadcast = true;
    // Slot texts returned for reads (readSlot); a missing slot is asked of slotReader, when set, and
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
    void sendRevertive(int index, int value, UINT message = driver_messages::revertive);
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

    // What the driver does with a request, once recorded: its result, whether it announces its
    // window to the registering host (driverWindow), whether it ends without answering, and the text of
    // a read's reply.
    struct Answer {
        LRESULT result = 0;
        bool announce = false;
        bool vanish = false;
        std::string replyText;
    };
    Answer answer(const Request& request);

private:
    std::string slotText(int index) const;
    void toHosts(UINT message, WPARAM wParam, LPARAM lParam);

    int device_;
    HWND window_ = 0;
    std::vector<Request> requests_;
    std::vector<HWND> hosts_;
#ifdef _WIN32
    // A copy-data block to every host, sent by the driver's process; quiet: the hosts' replies to
    // it are not recorded (they answer what the driver said, they are no requests).
    void blockToHosts(std::uintptr_t dataWord, const std::string& bytes, bool quiet);
    friend class DriverProcess;
    class DriverProcess* process_ = nullptr;
#else
    static LRESULT windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
#endif
};

}  // namespace kelm_winmsg
