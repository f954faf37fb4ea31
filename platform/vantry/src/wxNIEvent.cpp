/*
 * Defines the event types for NI revertives and the constructor that stores a revertive's type,
 * device, slot and text; the event id is wxID_ANY.
 */
#include "vantry/wxNIEvent.h"

wxDEFINE_EVENT(wxEVT_NI_INFO, wxNIEvent);
wxDEFINE_EVENT(wxEVT_NI_ROUTER, wxNIEvent);
wxDEFINE_EVENT(wxEVT_NI_GPI, wxNIEvent);
wxDEFINE_EVENT(wxEVT_NI_DB, wxNIEvent);
wxDEFINE_EVENT(wxEVT_NI_DISCONNECT, wxNIEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxNIEvent, wxEvent);

wxNIEvent::wxNIEvent(wxEventType type, int revertiveType, unsigned device, unsigned slot,
                     const wxString& data)
    : wxEvent(wxID_ANY, type), m_revertiveType(revertiveType), m_device(device), m_slot(slot),
      m_data(data)
{
}
