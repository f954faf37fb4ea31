#include "validate_drivers.h"

#include "panel_host/site_builder.h"

#include <map>
#include <random>
#include <set>

#include "kelm_driver_messages.h"
#include "kelm_winmsg.h"

namespace panel_host {

namespace {

using namespace kelm_winmsg::driver_messages;

enum Device { routerDevice = 1, gpiDevice = 2, multiviewerDevice = 3, labelDevice = 4, mixerDevice = 5 };

// Driver message numbers, so that the storm mostly sends what links know, at times malformed;
// then the system's own, and a number no one uses.
const unsigned driverMessages[] = {driverWindow, driverGone, becameTx, becameRx, textRevertive, revertive,
                                   revertive2, command, reply, drain, WM_CREATE, WM_DESTROY, WM_COPYDATA,
                                   interfaceLibrary, 2999};

std::string stormText(std::mt19937& rng) {
    switch (rng() % 6) {
    case 0: return "";
    case 1: return std::string(600 + rng() % 600, static_cast<char>('a' + rng() % 26));
    case 2: return std::to_string(rng() % 40) + "," + std::string(rng() % 20, 'x');
    case 3: return "RC " + std::to_string(routerDevice) + " " + std::to_string(rng() % 9) + " " + std::to_string(rng() % 9) + " 'FULL' 0";
    case 4: return "IW 3 '" + std::string(rng() % 30, '\'') + "' " + std::to_string(rng() % 300) + " 0";
    default: {
        std::string text;
        for (int i = static_cast<int>(rng() % 40); i > 0; --i) text += static_cast<char>(1 + rng() % 255);
        return text;
    }
    }
}

DriverSpec specOf(int device, DriverKind kind) {
    DriverSpec spec;
    spec.device = device;
    spec.kind = kind;
    return spec;
}

}  // namespace

Site driverValidationSite() {
    SiteBuilder site;
    site.router(routerDevice, 8, 8).instance("rtr", routerDevice).instance("gpi", gpiDevice);
    site.instance("mv", multiviewerDevice).instance("labels", labelDevice).instance("mix", mixerDevice);
    for (const auto& [member, instance] : std::vector<std::pair<std::string, std::string>>{
             {"GPIcard", "gpi"}, {"Router", "rtr"}, {"Kaleido", "mv"}, {"TempLabels", "labels"},
             {"Combiner", "rtr"}, {"Mixer", "mix"}})
        site.config("instances.drivers." + member, {{"instance", instance}});
    site.name(gpiDevice, 8, 1, "1,2,3,4,5,6,7,8,1,2,3,4,5,6,7,8");
    for (int group = 0; group < 4; ++group) site.name(gpiDevice, 8, 1001 + group, std::to_string(group + 1));
    site.name(gpiDevice, 8, 1012, "6");
    site.databaseSize(multiviewerDevice, 1, 4).databaseSize(mixerDevice, 1, 4);
    site.names(labelDevice, 2, 1, {"In1", "In2", "In3", "In4"}).names(labelDevice, 3, 1, {"1", "R2", "0", "3"});
    site.names(labelDevice, 4, 1, {"1", "2", "x", "0"});
    site.driver(routerDevice, DriverKind::Router).driver(gpiDevice, DriverKind::Gpi);
    site.driver(multiviewerDevice, DriverKind::Multiviewer).driver(labelDevice, DriverKind::Info);
    site.driver(mixerDevice, DriverKind::Info);
    return site.build();
}

void driverStorm(Host& host, Component& component, unsigned seed, int iterations) {
    std::mt19937 rng(seed);
    const std::pair<int, DriverKind> processes[] = {{routerDevice, DriverKind::Router},
                                                    {gpiDevice, DriverKind::Gpi},
                                                    {multiviewerDevice, DriverKind::Multiviewer},
                                                    {labelDevice, DriverKind::Info},
                                                    {mixerDevice, DriverKind::Info}};
    component.parent("instance=drivers");
    std::set<int> cannotStart;  // where the machine starts no driver process, the storm goes on without
    // A driver leaves (goes away, or vanishes on a link's request) and returns a few times, which
    // shows all a link does about it; then it stays. Each return is a process start, which on
    // Windows, and far more under Wine on a busy machine, costs more than the rest of the storm.
    // The draws stay the same, so the rest of the storm does not change with the limit.
    constexpr int returnsPerDriver = 3;
    std::map<int, int> returns;
    const auto mayLeave = [&](int device) { return returns[device] < returnsPerDriver; };
    for (int i = 0; i < iterations && component.alive(); ++i) {
        const auto& [device, kind] = processes[rng() % 5];
        Driver* driver = host.driver(device);
        if (!driver || !driver->present()) {  // a driver that went away starts again
            if (cannotStart.count(device)) continue;
            if (driver) ++returns[device];
            if (!host.addDriver(specOf(device, kind)).present()) cannotStart.insert(device);
            continue;
        }
        const int index = static_cast<int>(rng() % 45) - 2;
        switch (rng() % 14) {
        case 0: driver->revertive(index, static_cast<int>(rng() % 3)); break;
        case 1: driver->textRevertive(index, stormText(rng)); break;
        case 2: driver->offerCommand(stormText(rng)); break;
        case 3: rng() % 2 ? driver->becomeTx() : driver->becomeRx(); break;
        case 4: driver->sendMessage(driverMessages[rng() % 15], rng() % 70000, static_cast<std::intptr_t>(rng())); break;
        case 5: {  // copy-data blocks of any size, texts without their terminator
            static const std::uint32_t sizes[] = {0, 1, integerBlockSize - 1, integerBlockSize, integerBlockSize + 1,
                                                  textBlockSize - 1, textBlockSize, textBlockSize + 1, 2000};
            driver->sendBlock(driverMessages[rng() % 15], rng() % 70000, stormText(rng) + std::string(600, 'z'),
                              sizes[rng() % 9]);
            break;
        }
        case 6: host.setGpi(gpiDevice, index, static_cast<int>(rng() % 2)); break;
        case 7: host.setCrosspoint(routerDevice, index, static_cast<int>(rng() % 9)); break;
        case 8: host.setSlot(rng() % 2 ? labelDevice : mixerDevice, index + (rng() % 2 ? 200 : 0), stormText(rng)); break;
        case 9: if (rng() % 16 == 0 && mayLeave(device)) driver->goAway(); break;
        case 10: if (mayLeave(device)) driver->vanishOnNextRequest(); break;
        case 11: component.parent(rng() % 2 ? "instance=drivers" : "instance=rtr"); break;
        case 12: component.click("1", component.controlIds("1").empty() ? "x" : component.controlIds("1")[rng() % component.controlIds("1").size()]); break;
        default: host.advance(static_cast<int64_t>(rng() % 2000)); break;
        }
    }
}

}  // namespace panel_host
