#pragma once
// A touch-screen button. It never takes the keyboard focus. A press sends the toolkit's
// button-clicked command event with the button's id and its uiRect tag as the extra-long value;
// a disabled button sends nothing.

#include "qvcore/qvFlashing.h"
#include "qvcore/uiRect.h"

#include <wx/validate.h>
#include <wx/window.h>

class qvButton : public wxWindow, public uiRect, public qvFlashing
{
public:
    qvButton(wxWindow* parent, wxWindowID id, const wxString& label,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = "qvButton");

    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return m_label; }
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    bool Enable(bool enable = true) override;

    void SetColourSelected(const wxColour& colour);
    void SetColourDisabled(const wxColour& colour);
    void SetColourFlash(const wxColour& colour);
    void SetTextColourDisabled(const wxColour& colour);
    wxColour GetColourSelected() const { return m_selectedColour; }
    wxColour GetColourDisabled() const { return m_disabledColour; }
    wxColour GetColourFlash() const { return m_flashColour; }
    uiRect* GetUiRect() { return this; }

    // What a touch does: sends the click when the button is enabled. True when it was sent.
    bool Click();

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);

    wxString m_label;
    bool m_explicitForeground = false;
    bool m_pressed = false;
    wxColour m_selectedColour;
    wxColour m_disabledColour{144, 144, 144};
    wxColour m_flashColour{255, 0, 0};
    wxColour m_disabledTextColour;
};
