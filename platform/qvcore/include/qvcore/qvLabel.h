#pragma once
// A touch-screen label: its caption centred on a plain face, with an optional border and
// flashing.

#include "qvcore/qvFlashing.h"
#include "qvcore/uiRect.h"

#include <wx/window.h>

class qvLabel : public wxWindow, public uiRect, public qvFlashing
{
public:
    qvLabel(wxWindow* parent, wxWindowID id, const wxString& label,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, const wxString& name = "qvLabel");

    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return m_label; }
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetBackgroundColour(const wxColour& colour) override;

    void SetBorderState(int state);
    int GetBorderState() const { return m_borderState; }
    uiRect* GetUiRect() { return this; }
    // While flashing, the face alternates with this colour (by default text and face swap).
    void SetColourFlash(const wxColour& colour);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);

    wxString m_label;
    int m_borderState = 0;
    bool m_explicitForeground = false;
    wxColour m_flashColour;
};
