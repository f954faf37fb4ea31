/*
 * Lays out a keypad on a grid of cells and turns touches into edits of a qvEdit. A touch goes
 * through KeyAt to a caption and through PressKey to the entry, so a program calling PressKey
 * takes the same path. KeyRect serves both painting and hit testing, which keeps the drawn keys
 * and the touched areas identical.
 */
#include "qvcore/qvKeyboard.h"

#include "qvcore/qvDrawing.h"
#include "qvcore/qvEdit.h"

#include <wx/dcbuffer.h>

namespace
{
constexpr int COLUMNS = 4;
constexpr int ROWS = 4;
// Used both as the outer margin and as the space between keys.
constexpr int GAP = 6;
}  // namespace

// Each key lists its caption, column and row, then its width and height in cells: Enter (3, 2, 1,
// 2) fills the last two rows of the right column, and 0 (0, 3, 3, 1) the first three columns of
// the bottom row.
qvKeyboard::qvKeyboard(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       int layout, bool extended)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "qvKeyboard"),
      m_layout(layout), m_extended(extended)
{
    // A numeric keypad: three columns of digits, the editing keys on the right, 0 and Enter wide.
    m_keys = {{"1", 0, 0, 1, 1}, {"2", 1, 0, 1, 1},   {"3", 2, 0, 1, 1},   {"Del", 3, 0, 1, 1},
              {"4", 0, 1, 1, 1}, {"5", 1, 1, 1, 1},   {"6", 2, 1, 1, 1},   {"Clr", 3, 1, 1, 1},
              {"7", 0, 2, 1, 1}, {"8", 1, 2, 1, 1},   {"9", 2, 2, 1, 1},   {"Enter", 3, 2, 1, 2},
              {"0", 0, 3, 3, 1}};
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &qvKeyboard::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &qvKeyboard::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &qvKeyboard::onLeftDown, this);
}

wxRect qvKeyboard::KeyRect(const Key& key) const
{
    const wxSize size = GetClientSize();
    // A keyboard of 406 by 246 has cells of 100 by 60, so Enter lies at x 306, y 126 and measures
    // 94 by 114, leaving 6 pixels to the right and below.
    const int w = (size.GetWidth() - GAP) / COLUMNS;
    const int h = (size.GetHeight() - GAP) / ROWS;
    return wxRect(GAP + key.column * w, GAP + key.row * h, key.columns * w - GAP,
                  key.rows * h - GAP);
}

wxString qvKeyboard::KeyAt(const wxPoint& point) const
{
    for (const Key& key : m_keys)
        if (KeyRect(key).Contains(point))
            return key.caption;
    // A touch in a gap between keys belongs to no key and does nothing.
    return wxString();
}

bool qvKeyboard::PressKey(const wxString& caption)
{
    // An entry given to SetTarget wins over the active one. The keyboard does not own it, so it
    // must be reset before that entry is destroyed.
    qvEdit* edit = m_target ? m_target : qvEdit::GetActive();
    if (!edit || !IsEnabled())
        return false;
    if (caption == "Del")
        edit->RemoveLastChar();
    else if (caption == "Clr")
        edit->Clear();
    else if (caption == "Enter")
        edit->SendTextEnter();
    else if (caption.length() == 1 && wxIsdigit(caption[0]))
        edit->WriteText(caption);
    else
        return false;
    return true;
}

void qvKeyboard::onLeftDown(wxMouseEvent& event)
{
    const wxString key = KeyAt(event.GetPosition());
    if (!key.empty())
        PressKey(key);
}

void qvKeyboard::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxColour keyFace(64, 64, 96);
    for (const Key& key : m_keys)
    {
        const wxRect rect = KeyRect(key);
        qvDrawing::DrawFace(dc, rect, keyFace, qvDrawing::BORDER_RAISED, 0);
        qvDrawing::DrawCentredText(dc, key.caption, rect, GetForegroundColour());
    }
}
