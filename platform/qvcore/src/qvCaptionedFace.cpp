/*
 * Holds the caption and colours shared by the drawn widgets and paints them in one go. The setters
 * repaint only on a real change, so an owner may set the same values again and again without
 * redrawing. A derived class handles the paint event itself, picks face and ink (usually with
 * CaptionColourOn) and hands them to PaintFace.
 */
#include "qvcore/qvCaptionedFace.h"

#include "qvcore/qvDrawing.h"

#include <wx/dcbuffer.h>

qvCaptionedFace::qvCaptionedFace(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                 const wxSize& size, const wxString& name, const wxColour& flashColour)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, name),
      qvFlashing(static_cast<wxWindow&>(*this)), m_label(label), m_flashColour(flashColour)
{
    // wxAutoBufferedPaintDC in PaintFace requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void qvCaptionedFace::SetLabel(const wxString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    Refresh();
}

bool qvCaptionedFace::SetForegroundColour(const wxColour& colour)
{
    // An invalid colour returns the caption to automatic black or white. The flag is compared
    // separately because it can change even when the base class reports no change of colour.
    const bool explicitChanged = m_explicitForeground != colour.IsOk();
    m_explicitForeground = colour.IsOk();
    const bool changed = wxWindow::SetForegroundColour(colour);
    if (changed || explicitChanged)
        Refresh();
    return changed;
}

bool qvCaptionedFace::SetBackgroundColour(const wxColour& colour)
{
    const bool changed = wxWindow::SetBackgroundColour(colour);
    if (changed)
        Refresh();
    return changed;
}

void qvCaptionedFace::SetColourFlash(const wxColour& colour)
{
    if (colour == m_flashColour)
        return;
    m_flashColour = colour;
    Refresh();
}

wxColour qvCaptionedFace::CaptionColourOn(const wxColour& face) const
{
    return m_explicitForeground ? GetForegroundColour() : qvDrawing::ReadableTextOn(face);
}

void qvCaptionedFace::PaintFace(const wxColour& face, const wxColour& caption, int borderState)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    const wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : face));
    dc.Clear();
    qvDrawing::DrawFace(dc, rect, face, borderState, 0);
    qvDrawing::DrawCentredText(dc, m_label, rect, caption);
}
