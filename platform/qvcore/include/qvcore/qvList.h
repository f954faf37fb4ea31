#pragma once
// A row of touch buttons, one per item. Touching an enabled item selects it and sends
// wxEVT_LIST_SELECTED: a command event with the list's id, the item's label as its text, its
// index as its int and the item's client data.

#include "qvcore/uiRect.h"

#include <wx/event.h>
#include <wx/window.h>

#include <vector>

wxDECLARE_EVENT(wxEVT_LIST_SELECTED, wxCommandEvent);

class qvList : public wxWindow, public uiRect
{
public:
    // showSelection: the chosen item keeps the selected colour. flags: unused. itemSize: size of
    // one button. columns: buttons per row. spacing: gap between buttons (negative: 2 pixels).
    qvList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
           unsigned showSelection = 0, unsigned short flags = 0,
           const wxSize& itemSize = wxSize(100, 60), unsigned columns = 8,
           const wxSize& spacing = wxSize(2, 2));

    int AddButton(const wxString& label, const wxBitmap& picture = wxNullBitmap,
                  const wxColour& background = wxNullColour,
                  const wxColour& foreground = wxNullColour, bool enabled = true,
                  void* clientData = nullptr);
    void Clear();
    unsigned GetCount() const { return static_cast<unsigned>(m_items.size()); }
    wxString GetItemLabel(unsigned index) const;
    void* GetItemClientData(unsigned index) const;
    void EnableItem(unsigned index, bool enable);
    void EnableAll(bool enable);
    bool IsItemEnabled(unsigned index) const;
    int GetSelection() const { return m_selection; }
    // What a touch on the item does; true when the event was sent.
    bool SelectItem(unsigned index);
    wxRect GetItemRect(unsigned index) const;

    void SetButtonColour(const wxColour& colour);
    void SetPressedButtonColour(const wxColour& colour);
    void SetSelectedButtonColour(const wxColour& colour);
    void SetDisabledColour(const wxColour& colour);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    struct Item
    {
        wxString label;
        wxColour background;
        wxColour foreground;
        bool enabled;
        void* clientData;
    };
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);

    std::vector<Item> m_items;
    bool m_showSelection;
    wxSize m_itemSize;
    unsigned m_columns;
    wxSize m_spacing;
    int m_selection = -1;
    int m_pressed = -1;
    wxColour m_buttonColour{89, 89, 255};
    wxColour m_pressedColour{0, 0, 210};
    wxColour m_selectedColour{221, 221, 0};
    wxColour m_disabledColour{144, 144, 144};
};
