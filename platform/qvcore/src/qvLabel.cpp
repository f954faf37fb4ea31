/*
 * A label without touch handling: it chooses face and ink from the flash phase at each paint.
 */
#include "qvcore/qvLabel.h"

#include <utility>

qvLabel::qvLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                 const wxSize& size, long, const wxString& name)
    : qvCaptionedFace(parent, id, label, pos, size, name, wxNullColour)
{
    Bind(wxEVT_PAINT, &qvLabel::onPaint, this);
}

void qvLabel::SetBorderState(int state)
{
    if (state == m_borderState)
        return;
    m_borderState = state;
    Refresh();
}

void qvLabel::onPaint(wxPaintEvent&)
{
    const wxColour background = GetBackgroundColour();
    wxColour face = background;
    // Ink is matched to the resting background, so the caption keeps its colour when only the face
    // changes to the flash colour.
    wxColour ink = CaptionColourOn(background);
    if (IsFlashPhaseOn())
    {
        if (GetColourFlash().IsOk())
            face = GetColourFlash();
        else
            std::swap(face, ink);
    }
    PaintFace(face, ink, m_borderState);
}
