#include "Screenshot.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

bool SaveScreenshot(wxWindow* window, const wxString& path)
{
    if (!window)
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    window->Update();
    const wxRect area = window->GetScreenRect();
    wxBitmap picture(area.width, area.height, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return picture.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}
