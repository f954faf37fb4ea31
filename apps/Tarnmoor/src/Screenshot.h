#pragma once
// Saves what a shown window looks like on the screen as a PNG file.

#include <wx/string.h>

class wxWindow;

// False, with the reason in error, when the picture is not wholly on disk at path (see
// WholeFileWriter.h: only a regular file or a new one in an existing folder is written).
bool SaveScreenshot(wxWindow* window, const wxString& path, wxString& error);
