// The monitor panel of a master-control desk. Each monitor position is a router destination that
// feeds one monitor of the desk (three desk monitors, a VR monitor, the left and right stack
// monitors, the two clean-feed returns and a sidecar monitor); the destinations, and the desk's IP
// monitor inputs, come from the workstation's monitoring position. The enclosing panel gives the
// source to monitor; a position's button routes it to the position's destination, and the first
// three positions can be set to follow the source (a quick triple press), so that every new
// source is routed to them at once. Beside each button a tally shows what the destination
// carries, styled for highway and changed states.
//
// The third monitor and the sidecar may be IP monitors: the component follows the SD/HD levels
// of the source's package, chooses between the two IP inputs, swaps the inputs of the two IP
// monitors, and drives the waveform monitor child (WFM, an outside component).
#pragma once

#include "kelm_script_helper.h"

#include <array>

class hubXptConsoleWatch : public kelm_script_helper {
public:
    hubXptConsoleWatch(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

    // Monitor positions, in the order of the position lists.
    enum Position {
        desk1, desk2, desk3, deskVR, stackLeft, stackRight, delec1, delec2, sidecar, positionCount
    };

private:
    // What the workstation's monitoring position names for this desk.
    struct DeskResources {
        int deskPackage1 = 0;
        int deskPackage2 = 0;
        int deskPackage3 = 0;
        int deskPackage3_1 = 0;
        int deskPackage3_2 = 0;
        int vrdPackage = 0;
        int vrdSource = 0;
        int stackLeft = 0;
        int stackRight = 0;
        int delec1 = 0;
        int delec2 = 0;
        int ipmonPixmon = 0;        // IP monitor slot of the third monitor
        int ipmonSidecar = 0;       // IP monitor slot of the sidecar
        int pixmonSdhd1 = 0;        // input values of the third monitor for SD/HD 1 and 2
        int pixmonSdhd2 = 0;
        int sidecarSdhd1 = 0;       // input values of the sidecar for SD/HD 1 and 2
        int sidecarSdhd2 = 0;
        int sidecarPackageSdhd1 = 0;
        int sidecarPackageSdhd2 = 0;
    };

    void readMonitoringPosition();
    void newSource();

    // Timers.
    void registerDevices();
    void preparePosition(Position position, int destination);

    // Operator.
    void releasedButton(const kelm_string& control);
    void selectPosition(Position position, int destination);
    void thirdMonitorPressed();
    void vrMonitorPressed();
    void sidecarPressed();
    void chooseThirdMonitorInput(int destination, int input);
    void swapPressed();
    void writeIpInput(int value, int slot);
    void measureNow();
    void waveformMonitorEvent(buttonNotify* notify);

    // Devices.
    void routerRevertive(int device, int index, const kelm_string& text);
    void packageChanged(const kelm_string& levelList);
    void flagChanged(std::array<int, sidecar>& values, int index, const kelm_string& text);
    void thirdMonitorInputChanged(int value);
    void sidecarInputChanged(int value);
    void restyleTally(Position position);
    // The first position whose destination is index; positionCount when none.
    Position positionOf(int index) const;
    kelm_string tallyOf(Position position) const;

    kelm_string instance;
    kelm_string packageInstance;
    kelm_string highwayInstance;
    kelm_string changedInstance;
    kelm_string ipMonInstance;
    kelm_string layoutName;
    int routerDevice;
    int packageDevice;
    int highwayDevice;
    int changedDevice;
    int ipMonDevice;
    int source;
    DeskResources desk;

    std::array<int, positionCount> destinations;
    // 1 follows the source, 0 does not, -1 cannot follow.
    std::array<int, positionCount> followFlags;
    // Highway and Changed values of the positions that carry them (all but the sidecar).
    std::array<int, sidecar> highwayValues;
    std::array<int, sidecar> changedValues;

    int sdhdPort1;
    int sdhdPort2;
    int sdhdMode;  // 1 only the first SD/HD level, 2 only the second, 3 both, -1 not known
    int thirdMonitorInput;
    int sidecarDestination;
    int sidecarInput;
    int mainIpRouter;
    int mainIpDestination;
    int sidecarIpRouter;
    int sidecarIpDestination;
    int mainIpValue;
    int sidecarIpValue;
    // The main monitor's input at the SWAP press, written to the sidecar by the second half.
    int swapPendingValue;
    int lastPressedDestination;
    int pressCount;
    kelm_string measurementDevice;
};
