// What the automatics' external-control links and the driver processes say to each other: the
// window messages by number, the copy-data blocks they travel in, the state answers, and how a
// link finds a driver's window. Every side takes them from here: the link library, the simulated
// drivers (in-process on Linux, a process of their own on Windows), the interface library, the
// look-up libraries, the simulator and the tests.
#pragma once

#include <cstdint>
#include <string>

namespace kelm_winmsg::driver_messages {

// ---- from a driver to a link's window --------------------------------------------------------

constexpr unsigned driverWindow = 2042;      // wparam: the driver's window (its answer to a registration)
constexpr unsigned interfaceLibrary = 2074;  // handed to the interface library's ordinal 1
constexpr unsigned driverGone = 2175;        // the driver ends; the link forgets its window
constexpr unsigned becameTx = 2180;          // the driver is now the active one of its pair
constexpr unsigned becameRx = 2190;          // the driver is now the standby one
constexpr unsigned textRevertive = 2722;     // wparam: a device; the text "<index>,<text>"
constexpr unsigned revertive = 2742;         // lparam: see revertiveWord
constexpr unsigned revertive2 = 2759;        // the same as revertive, under a second number
constexpr unsigned command = 2776;           // a command text the driver offers its hosts

// ---- from a link to its own window -----------------------------------------------------------

// Posted after a driver message is queued: the link hands the queue on when it arrives.
constexpr unsigned drain = 2334;

// ---- from a link to a driver -----------------------------------------------------------------

// Registrations carry the link's window (its low 16 bits) in wparam and the device in lparam.
constexpr unsigned registerCopyData = 0xC00C;          // requests will come as copy-data blocks
constexpr unsigned registerInterfaceLibrary = 0xC070;  // requests will come through the interface library
constexpr unsigned deregister = 0xC00D;                // lparam: the device
constexpr unsigned askTxRx = 2732;                     // the send's result is a state below
constexpr unsigned setTxRx = 2733;                     // wparam: a state below
constexpr unsigned commandToDriver = 2777;             // a command text for the driver to carry out
constexpr unsigned readSlot = 2778;                    // wparam: the slot; the reply's text is its content

// ---- either way ------------------------------------------------------------------------------

constexpr unsigned reply = 2984;  // the answer to a copy-data request, sent before the request returns

// A driver's state, as a state query answers it and a state request asks for it.
constexpr int stateRx = 1;
constexpr int stateTx = 2;
constexpr int stateTxForced = 3;

// ---- copy-data blocks ------------------------------------------------------------------------

// A text block holds a NUL-terminated text of at most 512 characters; an integer block the
// message's lparam as the text "%08lx". A block of any other size is no driver's.
constexpr std::uint32_t textBlockSize = 513;
constexpr std::uint32_t integerBlockSize = 16;

// A block's data word: the message in its high 16 bits, the low 16 bits of its wparam below.
constexpr std::uintptr_t dataWord(unsigned message, std::uintptr_t wParam) {
    return (static_cast<std::uintptr_t>(message & 0xFFFF) << 16) | (wParam & 0xFFFF);
}
constexpr unsigned messageOf(std::uintptr_t word) { return static_cast<unsigned>((word >> 16) & 0xFFFF); }
constexpr unsigned wParamOf(std::uintptr_t word) { return static_cast<unsigned>(word & 0xFFFF); }

// A revertive's lparam: the index in the low 16 bits, the value in the high 16 bits, each read
// back as a number from 0 to 65535.
constexpr std::uint32_t revertiveWord(int index, int value) {
    return (static_cast<std::uint32_t>(value & 0xFFFF) << 16) | static_cast<std::uint32_t>(index & 0xFFFF);
}
constexpr int revertiveIndex(std::uint32_t word) { return static_cast<int>(word & 0xFFFF); }
constexpr int revertiveValue(std::uint32_t word) { return static_cast<int>(word >> 16); }

// ---- finding a driver's window ---------------------------------------------------------------

// The look-up libraries a link loads by name, and the export that gives the window of the driver
// of a device (HWND (*)(int device)).
constexpr const char* infodriverLookUpLibrary = "datalane.dll";
constexpr const char* infodriverLookUp = "infoHwnd";
constexpr const char* routerLookUpLibrary = "pathlane.dll";
constexpr const char* routerLookUp = "grdHwnd";

// A simulated driver's window: a class of its own, and on Windows a title naming its kind, its
// device and the process of the program it serves ("router 12 / 4711"), by which the look-up
// libraries find it among the drivers of every program on the desktop.
constexpr const char* simulatedDriverClass = "kelmSimulatedDriver";
constexpr const char* routerKind = "router";
constexpr const char* infodriverKind = "infodriver";
constexpr const char* otherDriverKind = "driver";
inline std::string simulatedDriverTitle(const char* kind, int device, unsigned long programProcess) {
    return std::string(kind) + " " + std::to_string(device) + " / " + std::to_string(programProcess);
}

}  // namespace kelm_winmsg::driver_messages
