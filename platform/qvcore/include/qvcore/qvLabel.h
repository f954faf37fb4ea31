#pragma once
// A touch-screen label: its caption centred on a plain face, with an optional border and
// flashing. While flashing, the face alternates with the flash colour (SetColourFlash); without
// one, text and face swap.

#include "qvcore/qvCaptionedFace.h"

class qvLabel : public qvCaptionedFace
{
public:
    qvLabel(wxWindow* parent, wxWindowID id, const wxString& label,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, const wxString& name = "qvLabel");

    void SetBorderState(int state);
    int GetBorderState() const { return m_borderState; }

private:
    void onPaint(wxPaintEvent& event);

    int m_borderState = 0;
};
