#pragma once
// Drawing shared by the widgets: faces with a bevel and centred, word-wrapped captions.

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace qvDrawing
{

// Border states of labels: none, a thin sunken line (2), a raised bevel (3).
enum BorderState { BORDER_NONE = 0, BORDER_SUNKEN = 2, BORDER_RAISED = 3 };

void DrawFace(wxDC& dc, const wxRect& rect, const wxColour& background, int borderState,
              int cornerRadius);
// Centres the text in the rectangle, breaking it at blanks where a line would not fit.
void DrawCentredText(wxDC& dc, const wxString& text, const wxRect& rect, const wxColour& colour);
// Black on light faces, white on dark ones.
wxColour ReadableTextOn(const wxColour& background);

}  // namespace qvDrawing
