// The infodriver slots the clean-feed queue manager registers for, by what it needs them for.
// At some sites the package, its queue, its lock and the audio desk are one infodriver: there a
// registration must add to the others on the device rather than replace them, and the device is
// let go only when nothing else needs it. Where each use has a device of its own the commands
// are the plain ones: a registration replaces the use's earlier one.
#pragma once

class kelm_script_helper;

class InfoRegistrations {
public:
    enum Use { package, queue, lock, desk1, desk2, useCount };

    // Registers first to last of device for the use, in place of the use's earlier slots.
    void set(kelm_script_helper& component, Use use, int device, int first, int last);
    // The use needs no slots any more (nothing is sent).
    void forget(Use use);
    // The use needs no slots any more: its device is let go unless another use has slots there.
    void release(kelm_script_helper& component, Use use);
    // Whether some use still has slots on the device.
    bool inUse(int device) const;

private:
    struct Range {
        int device = 0;
        int first = 0;
        int last = 0;
    };
    bool sharedByAnotherUse(Use use, int device) const;

    Range ranges[useCount];
};
