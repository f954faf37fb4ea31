/*
 * Keeps the buttons as plain records and draws them in a grid, with no child windows. A press
 * remembers the index of the enabled item under it, and a release on the same item goes to
 * SelectItem, which programs may also call directly. The owner gets wxEVT_BEFORE_TOUCH before the
 * items are looked at, and may rebuild the list in that handler, so indexes are checked
 * afterwards. GetItemRect gives the place of an item for both painting and hit testing.
 */
#include "qvcore/qvList.h"

#include "qvcore/qvDrawing.h"
#include "qvcore/qvTouch.h"

#include <wx/dcbuffer.h>

wxDEFINE_EVENT(wxEVT_LIST_SELECTED, wxCommandEvent);

// Zero columns become one, because GetItemRect divides by the column count.
qvList::qvList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
               unsigned showSelection, unsigned short, const wxSize& itemSize, unsigned columns,
               const wxSize& spacing)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "qvList"),
      m_showSelection(showSelection != 0), m_itemSize(itemSize),
      m_columns(columns ? columns : 1),
      m_spacing(spacing.GetWidth() < 0 ? 2 : spacing.GetWidth(),
                spacing.GetHeight() < 0 ? 2 : spacing.GetHeight())
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &qvList::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &qvList::onLeftDown, this);
    // The second press of a quick pair arrives as a double click and must count as a press too.
    Bind(wxEVT_LEFT_DCLICK, &qvList::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &qvList::onLeftUp, this);
}

int qvList::AddButton(const wxString& label, const wxBitmap&, const wxColour& background,
                      const wxColour& foreground, bool enabled, void* clientData)
{
    m_items.push_back({label, background, foreground, enabled, clientData});
    Refresh();
    // Items are only ever appended, so the returned index stays valid until Clear.
    return static_cast<int>(m_items.size()) - 1;
}

void qvList::Clear()
{
    m_items.clear();
    // Both indexes refer to the removed items; kept, they would mark unrelated buttons after a
    // refill.
    m_selection = -1;
    m_pressed = -1;
    Refresh();
}

wxString qvList::GetItemLabel(unsigned index) const
{
    return index < m_items.size() ? m_items[index].label : wxString();
}

void* qvList::GetItemClientData(unsigned index) const
{
    return index < m_items.size() ? m_items[index].clientData : nullptr;
}

void qvList::EnableItem(unsigned index, bool enable)
{
    if (index >= m_items.size() || m_items[index].enabled == enable)
        return;
    m_items[index].enabled = enable;
    Refresh();
}

void qvList::EnableAll(bool enable)
{
    bool changed = false;
    for (Item& item : m_items)
    {
        changed = changed || item.enabled != enable;
        item.enabled = enable;
    }
    // One repaint for the whole list, and none when the items were already in the wanted state.
    if (changed)
        Refresh();
}

bool qvList::IsItemEnabled(unsigned index) const
{
    return index < m_items.size() && m_items[index].enabled;
}

bool qvList::SelectItem(unsigned index)
{
    qvSendBeforeTouch(*this);
    // Tested after the event above, whose handler may have shortened the list or disabled the
    // item.
    if (index >= m_items.size() || !m_items[index].enabled || !IsEnabled())
        return false;
    // Set before the event is sent, so the handler already sees the new value in GetSelection,
    // even when the same item is touched again.
    m_selection = static_cast<int>(index);
    Refresh();
    // Copies: the handler may clear or refill the list.
    const wxString label = m_items[index].label;
    void* const data = m_items[index].clientData;
    wxCommandEvent event(wxEVT_LIST_SELECTED, GetId());
    event.SetEventObject(this);
    event.SetString(label);
    event.SetInt(static_cast<int>(index));
    event.SetClientData(data);
    HandleWindowEvent(event);
    return true;
}

wxRect qvList::GetItemRect(unsigned index) const
{
    // Items fill a row from left to right, then the next row. With 8 columns, items of 100 by 60
    // and gaps of 2, index 9 is column 1 of row 1 and starts at x 104, y 64. The index is not
    // checked against the item count.
    const int column = static_cast<int>(index % m_columns);
    const int row = static_cast<int>(index / m_columns);
    return wxRect(m_spacing.GetWidth() + column * (m_itemSize.GetWidth() + m_spacing.GetWidth()),
                  m_spacing.GetHeight() + row * (m_itemSize.GetHeight() + m_spacing.GetHeight()),
                  m_itemSize.GetWidth(), m_itemSize.GetHeight() - m_spacing.GetHeight());
}

void qvList::SetButtonColour(const wxColour& colour)
{
    m_buttonColour = colour;
    Refresh();
}

void qvList::SetPressedButtonColour(const wxColour& colour)
{
    // No repaint here: the colour shows only during a press, and onLeftDown repaints anyway.
    m_pressedColour = colour;
}

void qvList::SetSelectedButtonColour(const wxColour& colour)
{
    m_selectedColour = colour;
    Refresh();
}

void qvList::SetDisabledColour(const wxColour& colour)
{
    m_disabledColour = colour;
    Refresh();
}

void qvList::onLeftDown(wxMouseEvent& event)
{
    // Sent before the search, so the touch is matched against the items as the owner's handler
    // leaves them.
    qvSendBeforeTouch(*this);
    // Stays -1 when the touch hits a gap or a disabled item, and the release then does nothing.
    m_pressed = -1;
    for (unsigned i = 0; i < m_items.size(); ++i)
        if (GetItemRect(i).Contains(event.GetPosition()) && m_items[i].enabled)
            m_pressed = static_cast<int>(i);
    Refresh();
}

void qvList::onLeftUp(wxMouseEvent& event)
{
    // Copied and cleared before SelectItem, so its handlers find no button pressed and may clear
    // the list.
    const int pressed = m_pressed;
    m_pressed = -1;
    Refresh();
    // Sliding to another item before letting go cancels the touch.
    if (pressed >= 0 && GetItemRect(pressed).Contains(event.GetPosition()))
        SelectItem(static_cast<unsigned>(pressed));
}

void qvList::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    for (unsigned i = 0; i < m_items.size(); ++i)
    {
        const Item& item = m_items[i];
        wxColour face = item.background.IsOk() ? item.background : m_buttonColour;
        // Disabled wins over pressed, pressed over selected, and selected over the item's own
        // background.
        if (!item.enabled || !IsEnabled())
            face = m_disabledColour;
        else if (static_cast<int>(i) == m_pressed)
            face = m_pressedColour;
        else if (m_showSelection && static_cast<int>(i) == m_selection)
            face = m_selectedColour;
        // Matched to the final face, so the automatic ink follows the state: white on the default
        // blue (89, 89, 255), black on the default selected yellow (221, 221, 0).
        const wxColour ink =
            item.foreground.IsOk() ? item.foreground : qvDrawing::ReadableTextOn(face);
        const wxRect rect = GetItemRect(i);
        qvDrawing::DrawFace(dc, rect, face, qvDrawing::BORDER_RAISED, 0);
        qvDrawing::DrawCentredText(dc, item.label, rect, ink);
    }
}
