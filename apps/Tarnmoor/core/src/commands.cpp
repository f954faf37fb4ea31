/*
 * Turns a button click into the command text to write, or into a request to ask for the PIN first.
 * Each Decide function picks a verb from the button's label or tag, and the local write helper
 * joins it with the indexes of all switches on the selected platforms. Without such switches no
 * command is made. The sustaining release of a network with a PIN takes two steps:
 * DecideSustainRelease asks for it, and DecidePinEntry checks the entry and the current button
 * plan before it forms the offer.
 */
#include "tarnmoor/commands.h"

namespace tarnmoor {

wxString VerbText(Verb verb)
{
    switch (verb) {
    case Verb::Request:
        return "REQUEST";
    case Verb::Offer:
        return "OFFER";
    case Verb::Sustain:
        return "SUSTAIN";
    case Verb::Cancel:
        return "CANCEL";
    case Verb::Release:
        return "RELEASE";
    case Verb::Accept:
        return "ACCEPT";
    case Verb::Snatchback:
    default:
        return "SNATCHBACK";
    }
}

// Joins the switch indexes of the selected platforms with commas, in the order the network stores
// them. Null, no selection or platforms without switches all give an empty string, which callers
// treat as nothing to do.
wxString SwitchList(const Network* shown)
{
    wxString list;
    if (!shown) {
        return list;
    }
    for (auto platform = shown->GetPlatformsBegin(); platform != shown->GetPlatformsEnd(); ++platform) {
        if (!platform->second->GetSelected()) {
            continue;
        }
        for (auto chain = platform->second->GetSwitchBegin(); chain != platform->second->GetSwitchEnd(); ++chain) {
            if (!list.empty()) {
                list += ",";
            }
            list += wxString::Format("%u", static_cast<unsigned>(chain->second->GetIndex()));
        }
    }
    return list;
}

wxString FormatCommand(Verb verb, const wxString& switchList, int workstation)
{
    // REQUEST with the list 3,7 from workstation 42 gives REQUEST:3,7`042. The verb becomes part
    // of the format string, so a verb text must not contain a percent sign.
    return wxString::Format(VerbText(verb) + ":%s`%03d", switchList, workstation);
}

namespace {
ClickDecision write(Verb verb, const Network* shown, int workstation)
{
    const wxString list = SwitchList(shown);
    if (list.empty()) {
        return {};
    }
    return {ClickDecision::Write, FormatCommand(verb, list, workstation)};
}
}  // namespace

// The label on the button decides the verb: anything but the resting text counts as a cancel.
// These literals therefore have to match the labels in the action table of the button plan.
ClickDecision DecideAccept(const wxString& label, const Network* shown, int workstation)
{
    return write(label == "Accept" ? Verb::Request : Verb::Cancel, shown, workstation);
}

ClickDecision DecideRelease(const wxString& label, const Network* shown, int workstation)
{
    return write(label == "Release" ? Verb::Offer : Verb::Cancel, shown, workstation);
}

ClickDecision DecideSustain(const wxString& label, const Network* shown, int workstation)
{
    return write(label == "Sustain" ? Verb::Sustain : Verb::Cancel, shown, workstation);
}

ClickDecision DecideSustainRelease(const wxString& label, const Network* shown, int workstation)
{
    // Checked before the PIN question, so that nobody is asked for a PIN when there is no switch
    // to release.
    if (SwitchList(shown).empty()) {
        return {};
    }
    // Cancelling needs no PIN; only starting a release does.
    if (label != "Release") {
        return write(Verb::Cancel, shown, workstation);
    }
    if (shown && !shown->GetPin().empty()) {
        return {ClickDecision::AskPin, wxString()};
    }
    return write(Verb::Offer, shown, workstation);
}

ClickDecision DecideExecute(int tag, const Network* shown, int workstation)
{
    return write(tag == kTagRelease ? Verb::Release : Verb::Accept, shown, workstation);
}

ClickDecision DecideSnatchback(const Network* shown, int workstation)
{
    return write(Verb::Snatchback, shown, workstation);
}

PinDecision DecidePinEntry(const wxString& entered, const Network* shown, int workstation,
                           const ButtonPlan& currentPlan)
{
    PinDecision decision;
    if (!shown || !shown->CheckPin(entered)) {
        return decision;
    }
    decision.leavePinPage = true;
    // The plan can have changed while the PIN page was open, so a correct PIN alone is not enough.
    // The button must still be enabled, still read Release and still come from kSustainRelease;
    // otherwise the page closes with an empty command.
    const ButtonLook& sustainRelease = currentPlan.Button(ActionButton::SustainRelease);
    const bool stillOffered = sustainRelease.enabled && sustainRelease.label == "Release" &&
                              currentPlan.offered.test(kSustainRelease);
    const wxString list = SwitchList(shown);
    if (stillOffered && !list.empty()) {
        decision.command = FormatCommand(Verb::Offer, list, workstation);
    }
    return decision;
}

}  // namespace tarnmoor
