#pragma once
// An event handler that keeps every revertive it receives, for the tests of the client layer.

#include "vantry/wxNIEvent.h"

#include <wx/app.h>

#include <vector>

class RecordingHandler : public wxEvtHandler
{
public:
    struct Received
    {
        int type;
        unsigned device;
        unsigned slot;
        wxString data;
    };

    RecordingHandler()
    {
        for (wxEventType type : {wxEVT_NI_INFO, wxEVT_NI_ROUTER, wxEVT_NI_GPI, wxEVT_NI_DB,
                                 wxEVT_NI_DISCONNECT})
            Connect(wxID_ANY, type, wxNIEventHandler(RecordingHandler::onRevertive));
    }

    // Delivers what was posted and returns everything received so far.
    const std::vector<Received>& Deliver()
    {
        // The console application object: this layer links no GUI library.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        return received;
    }

    std::vector<Received> received;

private:
    void onRevertive(wxNIEvent& event)
    {
        received.push_back({event.GetRevertiveType(), event.GetDevice(), event.GetSlot(),
                            event.GetData()});
    }
};
