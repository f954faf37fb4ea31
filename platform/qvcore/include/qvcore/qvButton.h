#pragma once
// A touch-screen button. It never takes the keyboard focus. A press sends the toolkit's
// button-clicked command event with the button's id and its uiRect tag as the extra-long value;
// a disabled button sends nothing.

#include "qvcore/qvCaptionedFace.h"

#include <wx/validate.h>

class qvButton : public qvCaptionedFace
{
public:
    qvButton(wxWindow* parent, wxWindowID id, const wxString& label,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = "qvButton");

    bool Enable(bool enable = true) override;

    void SetColourSelected(const wxColour& colour);
    void SetColourDisabled(const wxColour& colour);
    void SetTextColourDisabled(const wxColour& colour);
    wxColour GetColourSelected() const { return m_selectedColour; }
    wxColour GetColourDisabled() const { return m_disabledColour; }

    // What a touch does: sends the click when the button is enabled. True when it was sent.
    bool Click();

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);

    bool m_pressed = false;
    wxColour m_selectedColour;
    wxColour m_disabledColour{144, 144, 144};
    wxColour m_disabledTextColour;
};
