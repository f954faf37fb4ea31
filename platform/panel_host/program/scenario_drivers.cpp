/*
 * Turns one "driver <device> ..." step into a call on the host, or on a driver the host already
 * has, and reads back from the transcript what a driver was sent. The step is taken word by word
 * from a string stream: the third word chooses between adding a driver and acting on one, and free
 * text at the end of the line is handed on as it stands. The words an action needs are checked
 * before the driver is told to act, so a step that is not understood has no half-done effect.
 */
#include "scenario_drivers.h"

#include "panel_host/host.h"
#include "panel_host/whole_number.h"

#include <cstdint>
#include <sstream>

namespace panel_host {

namespace {

// A whole number from min to max, the whole word (0x for hexadecimal: message numbers and
// parameters are often written so).
bool number(const std::string& text, long long min, long long max, long long* value) {
    // std::stoll would skip a leading blank and take a plus sign, so both are refused first.
    if (text.empty() || text[0] == ' ' || text[0] == '+') return false;
    size_t used = 0;
    // Base 0 lets the prefix choose the base: "0x10" is 16, "010" is 8. No digits, or a value too
    // big for long long, throws and counts as not a number.
    try {
        *value = std::stoll(text, &used, 0);
    } catch (const std::exception&) {
        return false;
    }
    // Without the length test "12x" would pass as 12.
    return used == text.size() && *value >= min && *value <= max;
}

// The rest of the stream after one blank, unchanged.
std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    // Only one blank goes, so a text keeps its own: two blanks before X leave one.
    if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
    return rest;
}

// Nothing but blanks left.
bool atEnd(std::istringstream& in) {
    std::string more;
    return !(in >> more);
}

}  // namespace

// Also sets *error when it returns false; on success *error is left alone.
bool runDriverStep(Host& host, const std::string& line, std::string* error) {
    auto fail = [&](const std::string& message) {
        *error = message;
        return false;
    };
    std::istringstream in(line);
    std::string verb, deviceText, action;
    in >> verb >> deviceText >> action;
    int device = 0;
    if (!parseInt(deviceText, &device) || action.empty()) return fail("driver <device> <action> ...");
    DriverKind kind;
    // Tried before the driver is looked up, because a new driver's device may have none yet. The
    // whole line is parsed again by applyDriverLine into an empty list.
    if (driverKindFromName(action, &kind)) {
        std::vector<DriverSpec> specs;
        if (!applyDriverLine(specs, line, error)) return false;
        host.addDriver(specs.front());
        return true;
    }
    Driver* driver = host.driver(device);
    if (!driver) return fail("no driver for device " + deviceText);
    int index = 0, value = 0;
    long long message = 0, wParam = 0, lParam = 0, size = 0;
    std::string first, second, third;
    const bool bare = action == "tx" || action == "rx" || action == "gone" || action == "vanish";
    if (bare && !atEnd(in)) return fail("driver <device> " + action + ": nothing may follow");
    if (action == "tx") driver->becomeTx();
    else if (action == "rx") driver->becomeRx();
    else if (action == "gone") driver->goAway();
    else if (action == "vanish") driver->vanishOnNextRequest();
    else if (action == "command") driver->offerCommand(restOf(in));
    else if (action == "revertive" || action == "text" || action == "slot") {
        in >> first;
        if (!parseInt(first, &index)) return fail("driver <device> " + action + " <index> ...: " + notAWholeNumber(first));
        if (action == "revertive") {
            in >> second;
            if (!parseInt(second, &value) || !atEnd(in)) return fail("driver <device> revertive <index> <value>");
            driver->revertive(index, value);
        } else if (action == "text") {
            driver->textRevertive(index, restOf(in));
        } else {
            driver->setSlot(index, restOf(in));
        }
    } else if (action == "message") {
        in >> first >> second >> third;
        // The words are read as signed numbers, so wparam stops at INTPTR_MAX, while lparam may be
        // negative.
        if (!number(first, 0, UINT32_MAX, &message) || !number(second, 0, INTPTR_MAX, &wParam) ||
            !number(third, INTPTR_MIN, INTPTR_MAX, &lParam) || !atEnd(in))
            return fail("driver <device> message <number> <wparam> <lparam>");
        driver->sendMessage(static_cast<unsigned>(message), static_cast<std::uintptr_t>(wParam),
                            static_cast<std::intptr_t>(lParam));
    } else if (action == "block") {
        in >> first >> second >> third;
        // No atEnd here: what follows the size is the block's text. The size is given separately
        // and is not compared with the text's length.
        if (!number(first, 0, UINT32_MAX, &message) || !number(second, 0, INTPTR_MAX, &wParam) ||
            !number(third, 0, 65536, &size))
            return fail("driver <device> block <message> <wparam> <size> <text>");
        driver->sendBlock(static_cast<unsigned>(message), static_cast<std::uintptr_t>(wParam), restOf(in),
                          static_cast<std::uint32_t>(size));
    } else {
        return fail("driver actions: tx, rx, gone, vanish, revertive, text, command, slot, message, block");
    }
    return true;
}

std::vector<std::string> driverRequests(const Transcript& transcript, int device, size_t from) {
    std::vector<std::string> out;
    const std::string name = driverName(device);
    const auto& lines = transcript.lines();
    // A `from` at or past the end gives an empty list.
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].component == name && lines[i].direction == Direction::Delivered) out.push_back(lines[i].text);
    return out;
}

}  // namespace panel_host
