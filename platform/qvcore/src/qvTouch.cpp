/*
 * Sends the notice synchronously, so the handlers have finished when the caller goes on to read
 * its state.
 */
#include "qvcore/qvTouch.h"

#include <wx/window.h>

wxDEFINE_EVENT(wxEVT_BEFORE_TOUCH, wxCommandEvent);

void qvSendBeforeTouch(wxWindow& widget)
{
    wxCommandEvent event(wxEVT_BEFORE_TOUCH, widget.GetId());
    event.SetEventObject(&widget);
    widget.HandleWindowEvent(event);
}
