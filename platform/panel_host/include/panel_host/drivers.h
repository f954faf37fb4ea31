// Driver processes of the simulated control system. The automatics talk to drivers directly,
// beside the host, through external-control links: message-only windows that find a driver's
// window through the look-up libraries ("datalane.dll" infoHwnd for infodrivers, "pathlane.dll"
// grdHwnd for routers) or through the driver's answer to a broadcast registration (GPI cards).
// Each driver here is a simulated driver window on the message-window layer (platform/winmsg),
// standing for one device of the site:
//   - it answers registrations, state queries (1 RX, 2 TX) and slot reads (its own slot table
//     first, then the device's state: a router's crosspoint source, an infodriver's slot text);
//   - while TX it carries out the commands it is sent (RC on a router, IW on an infodriver, GS on
//     a GPI card, for its own device), so the change reaches the host's components and its links;
//   - every change of its device, whoever made it, goes to its links as the driver would send it:
//     a router or GPI change as a revertive (index, value), an infodriver slot as a text
//     revertive ("<index>,<text>");
//   - every request it gets is recorded as a text (see requestText) in the transcript, as
//     "driver <device>  > <text>".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelm_winmsg {
class SimulatedDriver;
}

namespace panel_host {

enum class DriverKind { Router, Gpi, Info, Multiviewer };

// "router", "gpi", "infodriver", "multiviewer".
bool driverKindFromName(const std::string& name, DriverKind* kind);
const char* driverKindName(DriverKind kind);

struct DriverSpec {
    int device = 0;
    DriverKind kind = DriverKind::Router;
    bool tx = true;                    // the active driver of its pair
    std::map<int, std::string> slots;  // read answers that differ from the device's state
};

// Applies a site data line about drivers (Site::applyDataLine):
//   driver <device> <kind> [tx|rx]        a driver process for the device
//   driver <device> slot <index> <text>   what a read of index answers (text may be empty)
bool applyDriverLine(std::vector<DriverSpec>& drivers, const std::string& line, std::string* error);

// The transcript's component name of a driver: "driver 12".
std::string driverName(int device);

class Host;
struct DriverPool;

// One driver process. Its actions run the host until nothing is left to deliver, as a host step does.
class Driver {
public:
    Driver(DriverPool* pool, const DriverSpec& spec);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    int device() const { return spec_.device; }
    DriverKind kind() const { return spec_.kind; }
    bool present() const;  // its process (window) still runs
    bool tx() const;
    int linkCount() const;  // links registered with it (also those that have gone)
    std::uintptr_t window() const;

    // --- acting as the driver: messages to every link registered with it (kelm_driver_messages.h) ---
    void revertive(int index, int value);                  // revertive
    void textRevertive(int index, const std::string& text);  // textRevertive, "<index>,<text>"
    void offerCommand(const std::string& text);            // command
    void becomeTx();                                       // becameTx
    void becomeRx();                                       // becameRx
    void goAway();                                         // driverGone, then the process ends
    void vanishOnNextRequest();  // ends in the middle of the next request, without an answer
    void setSlot(int index, const std::string& text);      // a read answer
    // What a faulty driver may send: any message whose lparam is no pointer (window creation,
    // copy data, textRevertive and command are refused with a note); a copy-data block of any size holding data repeated to fill
    // it (no terminator; an empty data gives zeros).
    void sendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void sendBlock(unsigned message, std::uintptr_t wParam, const std::string& data, std::uint32_t size);

    // --- what it received ---
    std::vector<std::string> received() const;  // every request, as requestText gives it
    std::vector<std::string> takeReceived();    // those since the last call

    // A change of its device (from the store), sent to its links.
    void deviceChanged(int kind, int index, int value, const std::string& text);

private:
    void record(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, const std::string& text);
    void carryOut(const std::string& command);
    std::string readAnswer(int index) const;
    void toLinks(const std::string& what);
    bool stillRunning(const char* what);
    void announceState(bool tx);
    void settle();

    DriverPool* pool_;
    DriverSpec spec_;
    std::unique_ptr<kelm_winmsg::SimulatedDriver> window_;
    std::vector<std::string> received_;
    size_t takeCursor_ = 0;
};

// The text a driver's request (kelm_driver_messages.h) is recorded as: a command (commandToDriver)
// as its text, "read <index>" (readSlot), "register copy-data <device>" (registerCopyData),
// "register interface-library <device>" (registerInterfaceLibrary), "deregister <device>"
// (deregister), "ask-state" (askTxRx), "set-state <wparam>" (setTxRx), anything else
// "message <n> <wparam> <lparam>" (a copy-data request: its text in quotes in place of lparam).
// A broadcast registration reaches every driver, so each records it with the device it names.
std::string requestText(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, const std::string& text);

}  // namespace panel_host
