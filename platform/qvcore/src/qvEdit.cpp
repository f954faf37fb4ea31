/*
 * A drawn one-line entry whose text is changed only at its end or replaced as a whole. Keys from
 * the hardware keyboard come in through onChar, while an on-screen keyboard finds the entry
 * through GetActive and calls the same editing methods. The active entry is a single pointer
 * shared by all entries; it outlives the loss of the focus, and onPaint uses it, not the real
 * focus, to choose the colours and draw the caret.
 */
#include "qvcore/qvEdit.h"

#include "qvcore/qvDrawing.h"

#include <wx/dcbuffer.h>
#include <wx/textctrl.h>

namespace
{
// Null until an entry is first focused, then the last one focused, until that one is destroyed.
qvEdit* activeEdit = nullptr;
}

// wxWANTS_CHARS lets keys such as Enter reach onChar instead of being used for dialog navigation.
qvEdit::qvEdit(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
               const wxSize& size, long, const wxValidator& validator, const wxString& name)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS,
               name),
      m_value(value)
{
    SetValidator(validator);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &qvEdit::onPaint, this);
    Bind(wxEVT_CHAR, &qvEdit::onChar, this);
    Bind(wxEVT_SET_FOCUS, &qvEdit::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &qvEdit::onFocus, this);
    Bind(wxEVT_LEFT_DOWN, &qvEdit::onLeftDown, this);
}

qvEdit::~qvEdit()
{
    // Without this, GetActive would hand out a pointer to a destroyed entry. Another entry that is
    // active is left alone.
    if (activeEdit == this)
        activeEdit = nullptr;
}

qvEdit* qvEdit::GetActive()
{
    return activeEdit;
}

void qvEdit::SetValue(const wxString& value)
{
    m_value = value;
    Refresh();
}

void qvEdit::WriteText(const wxString& text)
{
    m_value += text;
    Refresh();
}

void qvEdit::RemoveLastChar()
{
    // Removing from an empty text would reach before its start.
    if (!m_value.empty())
        m_value.RemoveLast();
    Refresh();
}

void qvEdit::SendTextEnter()
{
    wxCommandEvent event(wxEVT_TEXT_ENTER, GetId());
    event.SetEventObject(this);
    event.SetString(m_value);
    HandleWindowEvent(event);
}

void qvEdit::SetFocusedBackground(const wxColour& colour)
{
    m_focusedBackground = colour;
    Refresh();
}

void qvEdit::SetFocusedForeground(const wxColour& colour)
{
    m_focusedForeground = colour;
    Refresh();
}

void qvEdit::SetBorderStyle(int style, int width)
{
    m_borderStyle = style;
    m_borderWidth = width;
    Refresh();
}

void qvEdit::SetMasked(bool masked)
{
    m_masked = masked;
    Refresh();
}

wxString qvEdit::GetShownText() const
{
    // One star per character, so the mask still shows the length; m_value and the text-enter event
    // keep the real text.
    return m_masked ? wxString('*', m_value.length()) : m_value;
}

void qvEdit::SetFocus()
{
    // Remembered at once: the toolkit reports the focus later, or not at all while the window is
    // not active, and the on-screen keyboard must type here from now on.
    activeEdit = this;
    wxWindow::SetFocus();
    Refresh();
}

void qvEdit::onFocus(wxFocusEvent& event)
{
    // Losing the focus does not clear activeEdit, but the repaint below is still needed: when
    // another entry has taken over, this one must drop its caret and focused colours.
    if (event.GetEventType() == wxEVT_SET_FOCUS)
        activeEdit = this;
    Refresh();
    // Skipped so that the toolkit's own focus handling still runs.
    event.Skip();
}

void qvEdit::onLeftDown(wxMouseEvent& event)
{
    SetFocus();
    event.Skip();
}

void qvEdit::onChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        SendTextEnter();
    else if (key == WXK_BACK)
        RemoveLastChar();
    else if (event.GetUnicodeKey() >= ' ' && !event.HasAnyModifiers())
        WriteText(wxString(event.GetUnicodeKey()));
    else
        event.Skip();
}

void qvEdit::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    const bool focused = activeEdit == this;
    const wxColour face = focused ? m_focusedBackground : GetBackgroundColour();
    const wxColour ink = focused ? m_focusedForeground : GetForegroundColour();
    const wxRect rect(GetClientSize());
    // A width of zero or less still draws a one-pixel frame.
    dc.SetPen(wxPen(wxColour(64, 64, 64), std::max(1, m_borderWidth)));
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(rect);
    const wxString shown = GetShownText() + (focused ? "|" : "");
    dc.SetTextForeground(ink);
    const wxSize extent = dc.GetTextExtent(shown.empty() ? wxString("X") : shown);
    dc.DrawText(shown, 8, (rect.GetHeight() - extent.GetHeight()) / 2);
}
