/*
 * Copies the window's rectangle off the screen, encodes it as PNG in memory and hands the bytes to
 * WriteWholeFile. The pixels are the screen's, so anything covering the window is in the picture
 * too.
 */
#include "Screenshot.h"

#include "WholeFileWriter.h"

#include "qvradiopel/file_path.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/window.h>

bool SaveScreenshot(wxWindow* window, const wxString& path, wxString& error)
{
    if (!window)
    {
        error = "no window";
        return false;
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // Repaints what is still pending, so that the copy does not show stale areas.
    window->Update();
    const wxRect area = window->GetScreenRect();
    wxBitmap picture(area.width, area.height, 24);
    {
        // The block ends the memory DC, which must let go of the bitmap before it is converted.
        wxScreenDC screen;
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    // Made in memory first: the toolkit's own file writing says "done" when only its last flush
    // failed, and opens whatever the path names.
    const wxImage image = picture.ConvertToImage();
    wxMemoryOutputStream png;
    if (!image.IsOk() || !image.SaveFile(png, wxBITMAP_TYPE_PNG))
    {
        error = "the picture could not be made";
        return false;
    }
    // Sized beforehand, since CopyTo fills an existing buffer.
    std::string bytes(png.GetLength(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    std::string reason;
    if (!WriteWholeFile(qvradiopel::PathBytes(path), bytes, reason))
    {
        error = wxString(reason);
        return false;
    }
    return true;
}
