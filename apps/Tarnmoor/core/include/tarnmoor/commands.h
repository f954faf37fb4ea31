// Command texts written to slot 2, and what each action button or the PIN entry does.
#pragma once

#include "tarnmoor/button_plan.h"

#include "qvradiopellib.h"

namespace tarnmoor {

enum class Verb { Request, Offer, Sustain, Cancel, Release, Accept, Snatchback };

wxString VerbText(Verb verb);

// Switch numbers of every switch of every selected platform of the shown network, platforms in
// position order, switches in chain order, joined by "," ("11,12,31"); empty when nothing is
// selected or no network is shown.
wxString SwitchList(const Network* shown);

// "OFFER:%s`%03d" and its siblings.
wxString FormatCommand(Verb verb, const wxString& switchList, int workstation);

struct ClickDecision {
    enum Kind { Nothing, Write, AskPin };
    Kind kind = Nothing;
    wxString command;   // Write: the text for slot 2
};

// Each button handler: no command when the switch list is empty; labels compared exactly.
ClickDecision DecideAccept(const wxString& label, const Network* shown, int workstation);
ClickDecision DecideRelease(const wxString& label, const Network* shown, int workstation);
ClickDecision DecideSustain(const wxString& label, const Network* shown, int workstation);
// "Release" on a network with a PIN asks for the PIN first (AskPin); otherwise OFFER or CANCEL.
ClickDecision DecideSustainRelease(const wxString& label, const Network* shown, int workstation);
// Tag 4 -> RELEASE, any other tag -> ACCEPT.
ClickDecision DecideExecute(int tag, const Network* shown, int workstation);
ClickDecision DecideSnatchback(const Network* shown, int workstation);

struct PinDecision {
    bool leavePinPage = false;   // show the platform rows again
    wxString command;            // empty: write nothing
};

// Enter in the PIN entry. A wrong PIN does nothing (the page and text stay). A right PIN leaves
// the page; OFFER is written only when the selection is not empty and the sustaining Release is
// still offered by the current button plan (the selection or switch states may have changed
// while the PIN was typed).
PinDecision DecidePinEntry(const wxString& entered, const Network* shown, int workstation,
                           const ButtonPlan& currentPlan);

}  // namespace tarnmoor
