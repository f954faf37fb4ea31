#pragma once
// A plain panel of the touch-screen widget set.

#include "qvcore/uiRect.h"

#include <wx/panel.h>

class qvPanel : public wxPanel, public uiRect
{
public:
    qvPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "");
    uiRect* GetUiRect() { return this; }
};
