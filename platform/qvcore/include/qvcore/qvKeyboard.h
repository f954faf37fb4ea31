#pragma once
// An on-screen keypad that types into the active qvEdit. Its keys are drawn, not windows, and it
// never takes the focus, so the entry keeps it while the keys are touched.
// Keys: the digits, "Del" (last character), "Clr" (everything) and "Enter" (text-enter).

#include <wx/window.h>

#include <vector>

class qvEdit;

class qvKeyboard : public wxWindow
{
public:
    qvKeyboard(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, int layout = 5, bool extended = false);

    // Acts as a touch of the key with this caption; false when there is no such key or no entry.
    bool PressKey(const wxString& key);
    // Types into this entry instead of the active one.
    void SetTarget(qvEdit* target) { m_target = target; }
    // The caption of the key under a point of the keyboard (empty when none).
    wxString KeyAt(const wxPoint& point) const;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    struct Key
    {
        wxString caption;
        int column, row, columns, rows;
    };
    wxRect KeyRect(const Key& key) const;
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);

    std::vector<Key> m_keys;
    qvEdit* m_target = nullptr;
    int m_layout;
    bool m_extended;
};
