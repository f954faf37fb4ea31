/*
 * Drawing helpers shared by the widgets, which keep no state between calls but leave their pens,
 * brushes and text colour set in the caller's DC. A widget draws the face first and the text over
 * it, since DrawFace fills the whole rectangle.
 */
#include "qvcore/qvDrawing.h"

#include <wx/tokenzr.h>

#include <vector>

namespace qvDrawing
{

void DrawFace(wxDC& dc, const wxRect& rect, const wxColour& background, int borderState,
              int cornerRadius)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    // A raised face stays square because its bevel lines run along the straight edges into the
    // corners.
    if (cornerRadius > 0 && borderState != BORDER_RAISED)
        dc.DrawRoundedRectangle(rect, cornerRadius);
    else
        dc.DrawRectangle(rect);

    if (borderState == BORDER_RAISED)
    {
        const wxColour light = background.ChangeLightness(150);
        const wxColour dark = background.ChangeLightness(50);
        // Two nested one-pixel outlines make the bevel, light at the top and left, dark at the
        // bottom and right.
        for (int i = 0; i < 2; ++i)
        {
            wxRect r = rect;
            r.Deflate(i);
            dc.SetPen(wxPen(light));
            dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
            dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetLeft(), r.GetBottom());
            dc.SetPen(wxPen(dark));
            // DrawLine leaves out its end point, so the extra pixel closes the bottom right
            // corner.
            dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight() + 1, r.GetBottom());
            dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
        }
    }
    else if (borderState == BORDER_SUNKEN)
    {
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
    }
}

void DrawCentredText(wxDC& dc, const wxString& text, const wxRect& rect, const wxColour& colour)
{
    if (text.empty())
        return;
    // Leaves 3 pixels free on either side, and at least 1 pixel of room in a very narrow
    // rectangle.
    const int room = std::max(1, rect.GetWidth() - 6);
    std::vector<wxString> lines;
    wxStringTokenizer words(text, " ", wxTOKEN_STRTOK);
    wxString line;
    while (words.HasMoreTokens())
    {
        const wxString word = words.GetNextToken();
        const wxString longer = line.empty() ? word : line + " " + word;
        // A line is broken only when it already holds a word, so a single word wider than the room
        // gets its own line and runs over the edges.
        if (!line.empty() && dc.GetTextExtent(longer).GetWidth() > room)
        {
            lines.push_back(line);
            line = word;
        }
        else
            line = longer;
    }
    if (!line.empty())
        lines.push_back(line);
    // Keep the leading and trailing blanks of a one-line caption.
    if (lines.size() == 1)
        lines[0] = text;

    const int lineHeight = dc.GetCharHeight();
    // Centres the block of lines: two lines of 16 pixels in a height of 60 start 14 pixels below
    // the top. Text taller than the rectangle sticks out equally above and below.
    int y = rect.GetTop() + (rect.GetHeight() - lineHeight * static_cast<int>(lines.size())) / 2;
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const wxString& l : lines)
    {
        const int width = dc.GetTextExtent(l).GetWidth();
        dc.DrawText(l, rect.GetLeft() + (rect.GetWidth() - width) / 2, y);
        y += lineHeight;
    }
}

wxColour ReadableTextOn(const wxColour& background)
{
    // Weighted brightness from 0 to 255: pure red gives 76 and gets white text, yellow (221, 221,
    // 0) gives 195 and gets black.
    const int luminance = (299 * background.Red() + 587 * background.Green() +
                           114 * background.Blue()) / 1000;
    return luminance > 150 ? *wxBLACK : *wxWHITE;
}

}  // namespace qvDrawing
