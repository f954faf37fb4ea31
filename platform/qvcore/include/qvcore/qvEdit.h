#pragma once
// A one-line touch-screen entry. It keeps the focus while an on-screen keyboard types into it;
// Enter (from the keyboard or the on-screen keyboard) sends the toolkit's text-enter command
// event with the entry's id and text. A masked entry draws one '*' for each character.

#include "qvcore/uiRect.h"

#include <wx/textctrl.h>  // wxEVT_TEXT_ENTER
#include <wx/validate.h>
#include <wx/window.h>

class qvEdit : public wxWindow, public uiRect
{
public:
    qvEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
           long style = 0, const wxValidator& validator = wxDefaultValidator,
           const wxString& name = "qvEdit");
    ~qvEdit() override;

    void SetValue(const wxString& value);
    wxString GetValue() const { return m_value; }
    void Clear() { SetValue(wxString()); }
    void WriteText(const wxString& text);
    void RemoveLastChar();
    void SendTextEnter();

    void SetFocusedBackground(const wxColour& colour);
    void SetFocusedForeground(const wxColour& colour);
    void SetBorderStyle(int style, int width);
    void SetMasked(bool masked);
    bool IsMasked() const { return m_masked; }
    // What is drawn: the text, or one '*' a character when masked.
    wxString GetShownText() const;

    void SetFocus() override;
    bool AcceptsFocus() const override { return true; }
    // The entry an on-screen keyboard types into: the one that had the focus last.
    static qvEdit* GetActive();

private:
    void onPaint(wxPaintEvent& event);
    void onChar(wxKeyEvent& event);
    void onFocus(wxFocusEvent& event);
    void onLeftDown(wxMouseEvent& event);

    wxString m_value;
    wxColour m_focusedBackground{255, 255, 179};
    wxColour m_focusedForeground{0, 0, 0};
    int m_borderStyle = 1;
    int m_borderWidth = 1;
    bool m_masked = false;
};
