// What describes a driver process and its requests, apart from the windows that stand for it:
// kinds and names, site lines, the text a request is recorded as. The same on every platform.
#include "drivers_internal.h"
#include "panel_host/whole_number.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "kelm_driver_messages.h"

namespace panel_host {

namespace {

// One table serves both directions, name to kind and back. It is static, so the character pointers
// driverKindName returns stay valid after the call.
const std::map<std::string, DriverKind>& kindNames() {
    static const std::map<std::string, DriverKind> names{{"router", DriverKind::Router},
                                                         {"gpi", DriverKind::Gpi},
                                                         {"infodriver", DriverKind::Info},
                                                         {"multiviewer", DriverKind::Multiviewer}};
    return names;
}

}  // namespace

// ---- names and site lines ---------------------------------------------------------------------

bool driverKindFromName(const std::string& name, DriverKind* kind) {
    auto found = kindNames().find(name);
    if (found == kindNames().end()) return false;
    *kind = found->second;
    return true;
}

// Searches the table by value, and a kind without an entry gives "?" rather than null.
const char* driverKindName(DriverKind kind) {
    for (const auto& [name, value] : kindNames())
        if (value == kind) return name.c_str();
    return "?";
}

std::string driverName(int device) { return "driver " + std::to_string(device); }

// Takes one site line, either declaring a driver or presetting a slot of one declared earlier, so
// the order of lines matters. A rejected line leaves the list unchanged, and the error pointer may
// be null.
bool applyDriverLine(std::vector<DriverSpec>& drivers, const std::string& line, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message + ": " + line;
        return false;
    };
    std::istringstream in(line);
    std::string verb, deviceText, second;
    in >> verb >> deviceText >> second;
    int device = 0;
    if (verb != "driver" || !parseInt(deviceText, &device) || second.empty())
        return fail("driver <device> <kind> [tx|rx] or driver <device> slot <index> <text>");
    if (second == "slot") {
        std::string indexText;
        in >> indexText;
        int index = 0;
        if (!parseInt(indexText, &index)) return fail("driver <device> slot <index> <text>");
        // Searched from the back, so if a device was declared twice the slot goes to the later
        // declaration.
        auto spec = std::find_if(drivers.rbegin(), drivers.rend(), [&](const DriverSpec& d) { return d.device == device; });
        if (spec == drivers.rend()) return fail("no driver declared for device " + deviceText);
        std::string text;
        std::getline(in, text);
        // getline leaves the blanks after the index in front of the text. If nothing else is there
        // the search gives npos, and min turns that into the full length, leaving an empty text.
        // "driver 5 slot 3  on air" stores "on air" in slot 3.
        text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
        spec->slots[index] = text;
        return true;
    }
    DriverSpec spec;
    spec.device = device;
    if (!driverKindFromName(second, &spec.kind)) return fail("driver kinds: router, gpi, infodriver, multiviewer");
    std::string state, extra;
    in >> state >> extra;
    // The state may be missing, but a word after it is refused: "driver 5 gpi tx now" fails
    // because of "now".
    if (!extra.empty() || (!state.empty() && state != "tx" && state != "rx")) return fail("driver state: tx or rx");
    // A driver without a stated state counts as tx; "rx" has to be written out.
    spec.tx = state != "rx";
    drivers.push_back(spec);
    return true;
}

// Which argument carries the meaning depends on the message: a slot number or new state comes in
// wParam, a registration's value in lParam, and a command in the text.
std::string requestText(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, const std::string& text) {
    using namespace kelm_winmsg::driver_messages;
    switch (message) {
    case commandToDriver: return text;
    case readSlot: return "read " + std::to_string(wParam);
    case registerCopyData: return "register copy-data " + std::to_string(lParam);
    case registerInterfaceLibrary: return "register interface-library " + std::to_string(lParam);
    case deregister: return "deregister " + std::to_string(lParam);
    case askTxRx: return "ask-state";
    case setTxRx: return "set-state " + std::to_string(wParam);
    default:
        // Unknown messages are still recorded, by number. The text, in quotes, takes the place of
        // lParam when there is one: message 9 with 1 and "abc" gives "message 9 1 'abc'".
        return "message " + std::to_string(message) + " " + std::to_string(wParam) + " " +
               (text.empty() ? std::to_string(lParam) : "'" + text + "'");
    }
}

}  // namespace panel_host
