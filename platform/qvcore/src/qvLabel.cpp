#include "qvcore/qvLabel.h"

#include "qvcore/qvDrawing.h"

#include <wx/dcbuffer.h>

qvLabel::qvLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                 const wxSize& size, long, const wxString& name)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, name),
      qvFlashing(static_cast<wxWindow&>(*this)), m_label(label)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &qvLabel::onPaint, this);
}

void qvLabel::SetLabel(const wxString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    Refresh();
}

bool qvLabel::SetForegroundColour(const wxColour& colour)
{
    const bool explicitChanged = m_explicitForeground != colour.IsOk();
    m_explicitForeground = colour.IsOk();
    const bool changed = wxWindow::SetForegroundColour(colour);
    if (changed || explicitChanged)
        Refresh();
    return changed;
}

bool qvLabel::SetBackgroundColour(const wxColour& colour)
{
    const bool changed = wxWindow::SetBackgroundColour(colour);
    if (changed)
        Refresh();
    return changed;
}

void qvLabel::SetBorderState(int state)
{
    if (state == m_borderState)
        return;
    m_borderState = state;
    Refresh();
}

void qvLabel::SetColourFlash(const wxColour& colour)
{
    if (colour == m_flashColour)
        return;
    m_flashColour = colour;
    Refresh();
}

void qvLabel::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    const wxColour background = GetBackgroundColour();
    const wxColour text = m_explicitForeground ? GetForegroundColour()
                                               : qvDrawing::ReadableTextOn(background);
    wxColour face = background;
    wxColour ink = text;
    if (IsFlashPhaseOn())
    {
        if (m_flashColour.IsOk())
            face = m_flashColour;
        else
            std::swap(face, ink);
    }
    const wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : face));
    dc.Clear();
    qvDrawing::DrawFace(dc, rect, face, m_borderState, 0);
    qvDrawing::DrawCentredText(dc, m_label, rect, ink);
}
