#include "scenario_drivers.h"

#include "panel_host/host.h"

#include <sstream>

namespace panel_host {

namespace {

bool number(const std::string& text, long long* value) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        *value = std::stoll(text, &used, 0);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size();
}

// The rest of the stream after one blank, unchanged.
std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
    return rest;
}

}  // namespace

bool runDriverStep(Host& host, const std::string& line, std::string* error) {
    auto fail = [&](const std::string& message) {
        *error = message;
        return false;
    };
    std::istringstream in(line);
    std::string verb, deviceText, action;
    in >> verb >> deviceText >> action;
    long long device = 0;
    if (!number(deviceText, &device) || action.empty()) return fail("driver <device> <action> ...");
    DriverKind kind;
    if (driverKindFromName(action, &kind)) {
        std::vector<DriverSpec> specs;
        if (!applyDriverLine(specs, line, error)) return false;
        host.addDriver(specs.front());
        return true;
    }
    Driver* driver = host.driver(static_cast<int>(device));
    if (!driver) return fail("no driver for device " + deviceText);
    long long a = 0, b = 0, c = 0;
    std::string first, second, third;
    if (action == "tx") driver->becomeTx();
    else if (action == "rx") driver->becomeRx();
    else if (action == "gone") driver->goAway();
    else if (action == "vanish") driver->vanishOnNextRequest();
    else if (action == "command") driver->offerCommand(restOf(in));
    else if (action == "revertive" || action == "text" || action == "slot") {
        in >> first;
        if (!number(first, &a)) return fail("driver <device> " + action + " <index> ...");
        if (action == "revertive") {
            in >> second;
            if (!number(second, &b)) return fail("driver <device> revertive <index> <value>");
            driver->revertive(static_cast<int>(a), static_cast<int>(b));
        } else if (action == "text") {
            driver->textRevertive(static_cast<int>(a), restOf(in));
        } else {
            driver->setSlot(static_cast<int>(a), restOf(in));
        }
    } else if (action == "message") {
        in >> first >> second >> third;
        if (!number(first, &a) || !number(second, &b) || !number(third, &c))
            return fail("driver <device> message <number> <wparam> <lparam>");
        driver->sendMessage(static_cast<unsigned>(a), static_cast<std::uintptr_t>(b), static_cast<std::intptr_t>(c));
    } else if (action == "block") {
        in >> first >> second >> third;
        if (!number(first, &a) || !number(second, &b) || !number(third, &c) || c < 0 || c > 65536)
            return fail("driver <device> block <message> <wparam> <size> <text>");
        driver->sendBlock(static_cast<unsigned>(a), static_cast<std::uintptr_t>(b), restOf(in),
                          static_cast<std::uint32_t>(c));
    } else {
        return fail("driver actions: tx, rx, gone, vanish, revertive, text, command, slot, message, block");
    }
    return true;
}

std::vector<std::string> driverRequests(const Transcript& transcript, int device, size_t from) {
    std::vector<std::string> out;
    const std::string name = driverName(device);
    const auto& lines = transcript.lines();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].component == name && lines[i].direction == Direction::Delivered) out.push_back(lines[i].text);
    return out;
}

}  // namespace panel_host
