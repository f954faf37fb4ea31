/*
 * Reads the desk's numbers from the workstation's monitoring position and turns the configured C
 * and D slots into one audio-desk device with two slots on it.
 */
#include "desk_resources.h"

#include "kelm_monitoring_position.h"
#include "kelm_script_helper.h"

namespace {

const int deskDeviceSplit = 4096;

}  // namespace

DeskResources DeskResources::read(int workstation) {
    const kelm_stringlist position = monitoringPosition(workstation);
    DeskResources desk;
    desk.delec1 = position.getNamedParam("DeskDelec1").toInt();
    desk.delec2 = position.getNamedParam("DeskDelec2").toInt();
    desk.lawoA = position.getNamedParam("DeskLawo_A").toInt();
    desk.lawoB = position.getNamedParam("DeskLawo_B").toInt();
    desk.lawoC = position.getNamedParam("DeskLawo_C").toInt();
    desk.lawoD = position.getNamedParam("DeskLawo_D").toInt();
    desk.package1 = position.getNamedParam("DeskPackage1").toInt();
    return desk;
}

DeskMonitorSlots DeskMonitorSlots::of(const DeskResources& desk, int deskDevice1, int deskDevice2) {
    DeskMonitorSlots monitor;
    // C alone picks the device, and D is taken to be on the same one. A C of 4096 is still the
    // first device's last slot; with C 4100 and D 4101 the second device gets slots 4 and 5.
    if (desk.lawoC <= deskDeviceSplit) {
        monitor.device = deskDevice1;
        monitor.slotC = desk.lawoC;
        monitor.slotD = desk.lawoD;
    } else {
        monitor.device = deskDevice2;
        monitor.slotC = desk.lawoC - deskDeviceSplit;
        // D is configured on its own: one too low to take the split from is no slot.
        monitor.slotD = boundedDifference(desk.lawoD, deskDeviceSplit).value_or(0);
    }
    return monitor;
}
