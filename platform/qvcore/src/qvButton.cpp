/*
 * Turns mouse presses on a drawn face into wxEVT_BUTTON events. A left down records the press and
 * captures the mouse, and the matching release sends the click through Click. The owner gets
 * wxEVT_BEFORE_TOUCH at the press and again at the click, and the enabled state is read only after
 * its handler has run. onPaint works out the colours from the enabled, pressed and flash state of
 * that moment, so the other methods just change state and ask for a repaint.
 */
#include "qvcore/qvButton.h"

#include "qvcore/qvDrawing.h"
#include "qvcore/qvTouch.h"

qvButton::qvButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                   const wxSize& size, long, const wxValidator& validator, const wxString& name)
    : qvCaptionedFace(parent, id, label, pos, size, name, wxColour(255, 0, 0))
{
    SetValidator(validator);
    Bind(wxEVT_PAINT, &qvButton::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &qvButton::onLeftDown, this);
    // The toolkit reports the second press of a quick pair as a double click, not a left down;
    // without this binding that touch would be lost.
    Bind(wxEVT_LEFT_DCLICK, &qvButton::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &qvButton::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &qvButton::onCaptureLost, this);
}

bool qvButton::Enable(bool enable)
{
    const bool changed = wxWindow::Enable(enable);
    const bool wasPressed = m_pressed;
    // Disabling in mid-press drops the press, so a release that still arrives sends no click.
    if (!enable)
        m_pressed = false;
    if (changed || wasPressed != m_pressed)
        Refresh();
    return changed;
}

void qvButton::SetColourSelected(const wxColour& colour)
{
    m_selectedColour = colour;
}

void qvButton::SetColourDisabled(const wxColour& colour)
{
    if (colour == m_disabledColour)
        return;
    m_disabledColour = colour;
    Refresh();
}

void qvButton::SetTextColourDisabled(const wxColour& colour)
{
    if (colour == m_disabledTextColour)
        return;
    m_disabledTextColour = colour;
    Refresh();
}

bool qvButton::Click()
{
    qvSendBeforeTouch(*this);
    if (!IsEnabled())
        return false;
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    event.SetExtraLong(GetIntData());
    event.SetString(GetLabel());
    HandleWindowEvent(event);
    return true;
}

void qvButton::onLeftDown(wxMouseEvent&)
{
    qvSendBeforeTouch(*this);
    if (!IsEnabled())
        return;
    m_pressed = true;
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void qvButton::onLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    if (!m_pressed)
        return;
    // Cleared before Click, so a handler that takes long or opens a dialog finds the button
    // already up.
    m_pressed = false;
    Refresh();
    // The capture also delivers releases from outside the window; sliding off the button before
    // letting go cancels the click.
    if (wxRect(GetClientSize()).Contains(event.GetPosition()))
        Click();
}

void qvButton::onCaptureLost(wxMouseCaptureLostEvent&)
{
    m_pressed = false;
    Refresh();
}

void qvButton::onPaint(wxPaintEvent&)
{
    wxColour face = GetBackgroundColour();
    if (!IsEnabled())
        face = m_disabledColour;
    else if (m_pressed && m_selectedColour.IsOk())
        face = m_selectedColour;
    else if (IsFlashPhaseOn())
        face = GetColourFlash();
    wxColour ink = CaptionColourOn(face);
    if (!IsEnabled())
    {
        // A disabled caption stays readable: text in the face's own colour would vanish.
        if (m_disabledTextColour.IsOk() && m_disabledTextColour != face)
            ink = m_disabledTextColour;
        else
        {
            const wxColour readable = qvDrawing::ReadableTextOn(face);
            // The shade marks the caption as disabled: on a face of grey 144 the readable colour
            // is white, which 75 darkens to about grey 191, while black on a light face is
            // lightened by 130.
            ink = readable.ChangeLightness(readable == *wxBLACK ? 130 : 75);
        }
    }
    PaintFace(face, ink, m_pressed ? qvDrawing::BORDER_SUNKEN : qvDrawing::BORDER_RAISED);
}
