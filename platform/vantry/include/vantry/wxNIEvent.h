#pragma once
// The revertive event of the Vantry client: what a device reported, posted to the handler that
// registered for it.

#include <wx/event.h>

class wxNIEvent : public wxEvent
{
public:
    // Revertive types carried by GetRevertiveType().
    enum RevertiveType
    {
        INFO = 1,       // infodriver slot text
        ROUTER = 2,     // router crosspoint
        GPI = 3,        // GPI state
        DATABASE = 4,   // database (name) change
        CLOSEDOWN = 5   // the control system closes the client down
    };

    wxNIEvent(wxEventType type = wxEVT_NULL, int revertiveType = 0, unsigned device = 0,
              unsigned slot = 0, const wxString& data = wxString());

    int GetRevertiveType() const { return m_revertiveType; }
    unsigned GetDevice() const { return m_device; }
    unsigned GetSlot() const { return m_slot; }
    const wxString& GetData() const { return m_data; }

    wxEvent* Clone() const override { return new wxNIEvent(*this); }

private:
    int m_revertiveType;
    unsigned m_device;
    unsigned m_slot;
    wxString m_data;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxNIEvent);
};

wxDECLARE_EVENT(wxEVT_NI_INFO, wxNIEvent);
wxDECLARE_EVENT(wxEVT_NI_ROUTER, wxNIEvent);
wxDECLARE_EVENT(wxEVT_NI_GPI, wxNIEvent);
wxDECLARE_EVENT(wxEVT_NI_DB, wxNIEvent);
wxDECLARE_EVENT(wxEVT_NI_DISCONNECT, wxNIEvent);

typedef void (wxEvtHandler::*wxNIEventFunction)(wxNIEvent&);
#define wxNIEventHandler(func) wxEVENT_HANDLER_CAST(wxNIEventFunction, func)
