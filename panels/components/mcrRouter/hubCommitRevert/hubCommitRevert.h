// The take/undo component of router control panels. The enclosing panel names a router (or an
// infodriver standing for an audio desk), a source and a destination; the operator routes the
// source with TAKE, puts back what the destination had with UNDO within 30 seconds, and routes
// the destination's restore source with RESTORE. The three keys are double-push child
// components ("100", "200", "400"). Until the panel turns safe mode off, nothing is routed: the
// keys only show the crosspoint that would have been sent.
#pragma once

#include "kelm_script_helper.h"
#include "route_mask.h"

class hubCommitRevert : public kelm_script_helper {
public:
    hubCommitRevert(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    // ---- Keys ---------------------------------------------------------------------------------
    void take();
    void undo();
    void restore();
    // routedSource: what the destination had before the take.
    void primeUndo(int routedSource);
    void forwardReset(const kelm_string& fromKey, const kelm_string& command, const kelm_string& value);
    // True (with a debug line) when a hard lock forbids routing the destination.
    bool refusedByHardLock(const char* action) const;
    // In safe mode: shows the crosspoint on the key instead of routing it. False otherwise.
    bool showInsteadOfRouting(const char* action, const kelm_string& key, int source, int destination);
    void doRouterCrosspoint(int source, int destination, const kelm_string& mask);
    // The desk slot of a destination in infodriver mode; 0 when it has none.
    int deskSlot(int destination) const;

    // ---- Revertives ---------------------------------------------------------------------------
    // Registers and polls what is routed to dest: its crosspoint, or its desk slot.
    void readRoutedSource();
    bool isRoutedSourceRevertive(const revertiveNotify& notify) const;
    bool hasRestoreDevice() const;

    // ---- Parent commands ----------------------------------------------------------------------
    void setInstance(const kelm_string& value);
    void setRestoreInstance(const kelm_string& value);
    // mode and Studer mode say where the destination's source is read from.
    void setReadSlotKind(int newMode, bool newStuderMode);
    void setSource(const kelm_string& value);
    void setDestination(const kelm_string& value);
    // What was armed, primed or read for the destination before is dropped.
    void forgetDestination();
    void resetKey(const char* key);
    void setHardLock(const kelm_string& value);
    void setBookingLock(const kelm_string& command, const kelm_string& value);
    void setLockType(const kelm_string& value);
    void showLockType();
    void putLockOnKeys();

    // ---- Timers -------------------------------------------------------------------------------
    void applyLayoutAndStyles();
    void showNames();
    void pulseLockIndicator();

    kelm_string sourceLabel(int sourceIndex);
    kelm_string destinationLabel(int destinationIndex);
    void showLabel(const kelm_string& control, const kelm_string& name);

    int device;
    int source;
    int dest;
    int destTally;     // what is routed to dest as the panel reports it; -1 none reported
    int routedSource;  // what is routed to dest, read from dest itself; -1 not read yet
    int undoSource;
    int undoDest;
    int restoreDevice;
    int restoreSource;
    bool restoreSourceRead;  // the restore slot of dest has answered since dest was set
    int mode;
    kelm_string instance;
    kelm_string restoreInstance;
    kelm_string layout;
    kelm_string srcStyle;
    kelm_string destStyle;
    kelm_string backgroundStyle;
    kelm_string lockType;  // "", "C/F" or "Fader"
    routeMask takeMask;
    routeMask undoMask;
    bool lockState;
    bool hardLock;
    bool safeMode;
    bool studerMode;
    // A layout was shown into panel 1 and has not had its keys set up yet: its key components
    // are new and know nothing of the lock.
    bool layoutIsNew;
    bool defaultLayoutShown;
};
