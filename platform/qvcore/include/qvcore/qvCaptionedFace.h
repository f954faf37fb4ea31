#pragma once
// What the captioned widgets (buttons, labels) share: a caption centred on a face they draw
// themselves, caption text that reads on the face unless a text colour is set, flashing, and
// no keyboard focus. Nothing is redrawn when a setter is given what the widget already shows.

#include "qvcore/qvFlashing.h"
#include "qvcore/uiRect.h"

#include <wx/window.h>

class qvCaptionedFace : public wxWindow, public uiRect, public qvFlashing
{
public:
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return m_label; }
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    void SetColourFlash(const wxColour& colour);
    wxColour GetColourFlash() const { return m_flashColour; }
    uiRect* GetUiRect() { return this; }

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    qvCaptionedFace(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                    const wxSize& size, const wxString& name, const wxColour& flashColour);

    // The text colour set, or black or white, whichever reads on this face.
    wxColour CaptionColourOn(const wxColour& face) const;
    // Draws the face with its border and the caption over it (inside the paint handler).
    void PaintFace(const wxColour& face, const wxColour& caption, int borderState);

private:
    wxString m_label;
    bool m_explicitForeground = false;
    wxColour m_flashColour;
};
