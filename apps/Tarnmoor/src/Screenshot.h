#pragma once
// Saves what a shown window looks like on the screen as a PNG file.

#include <wx/string.h>

class wxWindow;

bool SaveScreenshot(wxWindow* window, const wxString& path);
