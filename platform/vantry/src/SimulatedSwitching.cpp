/*
 * Plays the switching system's side of studio commands on numbered switches. Apply splits a
 * command text into verb, switch list and workstation, and calls the verb's handler once for each
 * accepted switch. The handlers read a switch's status, roles and sources from the slots of
 * m_system and write the new ones back, so the state lives there, apart from the source remembered
 * for a snatchback. A full handover runs through offer and request in either order, then release,
 * then accept. Two steps finish later in scheduled callbacks that capture this, so the object must
 * still exist when they run.
 */
#include "SimulatedSwitching.h"

#include "vantry/SimulatedControlSystem.h"

#include <wx/tokenzr.h>

#include <cstdlib>

int SimulatedSwitching::Get(unsigned device, unsigned sw, Field field) const
{
    // The field number is the last digit of the slot: STATUS (2) of switch 12 is slot 122. Text
    // from the first colon on is dropped, and an empty slot reads as 0, which for STATUS means
    // NORMAL.
    const wxString text = m_system.GetSlot(device, 10 * sw + field).BeforeFirst(':');
    return static_cast<int>(std::strtol(text.utf8_str().data(), nullptr, 10));
}

void SimulatedSwitching::Set(unsigned device, unsigned sw, Field field, int value)
{
    SetText(device, sw, field, wxString::Format("%d", value));
}

void SimulatedSwitching::SetText(unsigned device, unsigned sw, Field field, const wxString& text)
{
    m_system.ChangeSlot(device, 10 * sw + field, text);
}

void SimulatedSwitching::Apply(unsigned device, const wxString& text)
{
    const wxString verb = text.BeforeFirst(':');
    const wxString rest = text.AfterFirst(':');
    // Text without a workstation part is no command and is dropped without a message; the refusals
    // further down are reported.
    if (rest.empty() || rest.Find('`') == wxNOT_FOUND)
        return;
    long ws = 0;
    // "REQUEST:5,7`012" gives the verb REQUEST, workstation 12 and the switch list "5,7".
    if (!rest.AfterLast('`').ToLong(&ws))
    {
        vantryDebug(wxString::Format("command without a workstation ignored: %s", text));
        return;
    }
    if (ws < 0 || ws > HIGHEST_WORKSTATION)
    {
        vantryDebug(wxString::Format("command of workstation %ld ignored: workstations are 0 to %d: %s", ws,
                                     HIGHEST_WORKSTATION, text));
        return;
    }
    void (SimulatedSwitching::*action)(unsigned, unsigned, int) = nullptr;
    if (verb == "OFFER")
        action = &SimulatedSwitching::Offer;
    else if (verb == "REQUEST")
        action = &SimulatedSwitching::Request;
    else if (verb == "RELEASE")
        action = &SimulatedSwitching::Release;
    else if (verb == "ACCEPT")
        action = &SimulatedSwitching::Accept;
    else if (verb == "SNATCHBACK")
        action = &SimulatedSwitching::Snatchback;
    else if (verb == "SUSTAIN")
        action = &SimulatedSwitching::Sustain;
    else if (verb == "CANCEL")
        action = &SimulatedSwitching::Cancel;
    else
    {
        vantryDebug(wxString::Format("unknown command ignored: %s", text));
        return;
    }
    // A bad entry costs only itself: in "5,x,7" the x is reported, while switches 5 and 7 are
    // still acted on.
    wxStringTokenizer switches(rest.BeforeLast('`'), ",");
    while (switches.HasMoreTokens())
    {
        unsigned long sw = 0;
        const wxString token = switches.GetNextToken();
        if (!token.ToULong(&sw) || sw < FIRST_SWITCH || sw > LAST_SWITCH)
        {
            vantryDebug(wxString::Format("switch \"%s\" of \"%s\" ignored", token, text));
            continue;
        }
        (this->*action)(device, static_cast<unsigned>(sw), static_cast<int>(ws));
    }
}

void SimulatedSwitching::StartComparison(unsigned device, unsigned sw)
{
    SetText(device, sw, COMPARISON, "CHECKING");
    // A release may come before the comparison ends, so both statuses count. A cancel or an accept
    // blanks the slot, and a blanked slot must not turn to "OKAY".
    m_system.ScheduleAfter(COMPARISON_MS, [this, device, sw] {
        const int status = Get(device, sw, STATUS);
        if ((status == AWAITING_RELEASE || status == RELEASED) &&
            m_system.GetSlot(device, 10 * sw + COMPARISON) == "CHECKING")
            SetText(device, sw, COMPARISON, "OKAY");
    });
}

// The status that follows from the roles left after a cancel.
void SimulatedSwitching::SettleStatus(unsigned device, unsigned sw)
{
    const bool offered = Get(device, sw, OFFERING) != 0;
    const bool requested = Get(device, sw, REQUESTING) != 0;
    const int status = Get(device, sw, STATUS);
    // Both roles are still held when the cancel came from a studio that had neither, so the
    // handover goes on undisturbed.
    if (offered && requested)
        return;
    // If the requester cancels in RELEASED, the offer remains and the switch goes back to OFFERED.
    // The comparison belonged to the broken-off pair, so its text goes too.
    Set(device, sw, STATUS, offered ? OFFERED : requested ? REQUESTED : NORMAL);
    if (status == AWAITING_RELEASE || status == RELEASED)
        SetText(device, sw, COMPARISON, "");
}

// An offer moves NORMAL to OFFERED, or completes a waiting request and starts the comparison. In
// the other statuses it changes nothing, so a second offer can't replace the first studio.
void SimulatedSwitching::Offer(unsigned device, unsigned sw, int ws)
{
    const int status = Get(device, sw, STATUS);
    if (status == NORMAL)
    {
        Set(device, sw, OFFERING, ws);
        Set(device, sw, STATUS, OFFERED);
    }
    else if (status == REQUESTED)
    {
        Set(device, sw, OFFERING, ws);
        Set(device, sw, STATUS, AWAITING_RELEASE);
        StartComparison(device, sw);
    }
}

void SimulatedSwitching::Request(unsigned device, unsigned sw, int ws)
{
    const int status = Get(device, sw, STATUS);
    if (status != NORMAL && status != OFFERED)
        return;
    Set(device, sw, REQUESTING, ws);
    // A studio source of 0 leaves NEXT as it was.
    if (const int source = m_system.GetStudioSource(ws, sw))
        Set(device, sw, NEXT, source);
    Set(device, sw, STATUS, status == NORMAL ? REQUESTED : AWAITING_RELEASE);
    if (status == OFFERED)
        StartComparison(device, sw);
}

void SimulatedSwitching::Release(unsigned device, unsigned sw, int ws)
{
    // Only the studio that offered can release, and only once a request has met its offer.
    if (Get(device, sw, STATUS) == AWAITING_RELEASE && Get(device, sw, OFFERING) == ws)
        Set(device, sw, STATUS, RELEASED);
}

void SimulatedSwitching::Accept(unsigned device, unsigned sw, int ws)
{
    if (Get(device, sw, STATUS) != RELEASED || Get(device, sw, REQUESTING) != ws)
        return;
    // Must be read before SOURCE is overwritten. With source 5 and next 9, the accept stores 5 and
    // puts 9 on the switch; a snatchback brings 5 back.
    m_sourceBeforeAccept[{device, sw}] = Get(device, sw, SOURCE);
    // NEXT has to be copied before the following line replaces it.
    Set(device, sw, SOURCE, Get(device, sw, NEXT));
    Set(device, sw, NEXT, -2);
    if (Get(device, sw, SUSTAINING) > 0)
        Set(device, sw, SUSTAINING, 0);
    SetText(device, sw, COMPARISON, "");
    Set(device, sw, STATUS, SNATCHBACK);
    // The roles stay set during this time because Snatchback compares its workstation with
    // OFFERING. If the switch was snatched back meanwhile, the status has changed and the callback
    // leaves it alone.
    m_system.ScheduleAfter(SNATCHBACK_MS, [this, device, sw] {
        if (Get(device, sw, STATUS) != SNATCHBACK)
            return;
        Set(device, sw, OFFERING, 0);
        Set(device, sw, REQUESTING, 0);
        Set(device, sw, STATUS, NORMAL);
    });
}

void SimulatedSwitching::Snatchback(unsigned device, unsigned sw, int ws)
{
    if (Get(device, sw, STATUS) != SNATCHBACK || Get(device, sw, OFFERING) != ws)
        return;
    const auto before = m_sourceBeforeAccept.find({device, sw});
    // The studio's own source serves only when no accept was remembered, for instance when the
    // status slot was seeded as SNATCHBACK.
    int source = m_system.GetStudioSource(ws, sw);
    if (before != m_sourceBeforeAccept.end())
        source = before->second;
    Set(device, sw, SOURCE, source);
    Set(device, sw, OFFERING, 0);
    Set(device, sw, REQUESTING, 0);
    Set(device, sw, STATUS, NORMAL);
}

void SimulatedSwitching::Sustain(unsigned device, unsigned sw, int)
{
    // Works in whatever status the switch has and for any workstation; a later accept or cancel
    // ends it.
    Set(device, sw, SUSTAINING, Get(device, sw, SOURCE));
}

void SimulatedSwitching::Cancel(unsigned device, unsigned sw, int ws)
{
    const int status = Get(device, sw, STATUS);
    // With no handover pending, a cancel can only end sustaining. After an accept it leaves the
    // roles alone, since undoing the change is Snatchback's part.
    if (status == NORMAL || status == SNATCHBACK)
    {
        if (Get(device, sw, SUSTAINING) > 0)
            Set(device, sw, SUSTAINING, 0);
        return;
    }
    // One studio may hold both roles, so each is tested by itself. Sustaining ends only when the
    // studio had no role to give up.
    bool hadRole = false;
    if (Get(device, sw, OFFERING) == ws)
    {
        Set(device, sw, OFFERING, 0);
        hadRole = true;
    }
    if (Get(device, sw, REQUESTING) == ws)
    {
        Set(device, sw, REQUESTING, 0);
        Set(device, sw, NEXT, -2);
        hadRole = true;
    }
    if (!hadRole && Get(device, sw, SUSTAINING) > 0)
        Set(device, sw, SUSTAINING, 0);
    SettleStatus(device, sw);
}
