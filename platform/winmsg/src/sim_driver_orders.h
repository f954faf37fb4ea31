// What a simulated driver's process (kelm_sim_driver) and the object standing for it in the host
// program say to each other, in copy-data blocks between the driver's window and the object's
// message-only window. They are told from the drivers' own blocks by their data word, whose high
// half no driver message uses, and each side takes them only from the other's window.
#pragma once

#include <cstdint>

#include "kelm_driver_messages.h"

namespace kelm_winmsg::sim_driver_orders {

constexpr std::uintptr_t tag = 0x4B4C0000u;  // "KL"
inline bool isOrder(std::uintptr_t dataWord) { return (dataWord & 0xFFFF0000u) == tag; }

enum Order : std::uint32_t {
    started = 1,  // process -> object: the driver's window is up (wParam of the send)
    send = 2,     // object -> process: send a message (SendOrder)
    block = 3,    // object -> process: send a copy-data block (BlockOrder and its bytes)
    close = 4,    // object -> process: close the window and end
    request = 5,  // process -> object: a request came (RequestReport); the result is the verdict
    reply = 6,    // object -> process: the text of a read's reply, before the verdict
};

// Handles travel as 32-bit numbers, as the system keeps them whatever the program's width.
struct SendOrder {
    std::uint32_t target;
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};

struct BlockOrder {
    std::uint32_t target;
    std::uint32_t quiet;  // the hosts' replies to it are not requests
    std::uint64_t dataWord;
    // followed by the block's bytes (any number, even 0)
};

struct RequestReport {
    std::uint32_t message;
    std::uint32_t copyData;
    std::uint64_t wParam;
    std::int64_t lParam;
    char text[driver_messages::textBlockSize];  // NUL-terminated
};

// The verdict: the request's result in the low 16 bits, and what else the driver does.
constexpr std::int64_t announceWindow = 0x10000;  // send driverWindow with its window to the host
constexpr std::int64_t vanish = 0x20000;          // end at once, without an answer
constexpr std::int64_t resultMask = 0xFFFF;

}  // namespace kelm_winmsg::sim_driver_orders
