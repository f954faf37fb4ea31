/*
 * Handles posted events, ready sources and idle work in that order, so a caller can repeat
 * PumpOnce until it returns false.
 */
#include "EventPump.h"

#include <wx/app.h>
#include <wx/evtloop.h>

namespace qvtest
{

bool PumpOnce()
{
    bool busy = false;
    if (wxTheApp->HasPendingEvents())
    {
        wxTheApp->ProcessPendingEvents();
        busy = true;
    }
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
    {
        if (loop->Pending())
        {
            loop->YieldFor(wxEVT_CATEGORY_ALL);
            busy = true;
        }
    }
    if (wxTheApp->ProcessIdle())
        busy = true;
    // Idle handlers may post new events, so the queue is checked once more.
    return busy || wxTheApp->HasPendingEvents();
}

}  // namespace qvtest
