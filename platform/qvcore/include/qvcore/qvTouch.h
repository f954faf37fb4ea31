#pragma once
// A touch is about to be judged. Buttons and lists send wxEVT_BEFORE_TOUCH (a command event
// that travels up to the window) before they look at their own enabled state, label or items:
// an owner that draws its screen later than its state changes brings the widget up to date in
// its handler, so the touch always acts on the latest state, never on a stale screen.

#include <wx/event.h>

wxDECLARE_EVENT(wxEVT_BEFORE_TOUCH, wxCommandEvent);

// Sends wxEVT_BEFORE_TOUCH from the widget.
void qvSendBeforeTouch(wxWindow& widget);
