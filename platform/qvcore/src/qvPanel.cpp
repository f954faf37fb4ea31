/*
 * Builds a wxPanel from only the border bits of the style, dropping flags such as wxTAB_TRAVERSAL.
 */
#include "qvcore/qvPanel.h"

qvPanel::qvPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
    : wxPanel(parent, id, pos, size, style & wxBORDER_MASK, name)
{
}
