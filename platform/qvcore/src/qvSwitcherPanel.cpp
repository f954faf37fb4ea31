/*
 * Remembers the size each page had when it was inserted and uses it as the lower limit in later
 * layouts. InsertPage fits the new page at once, and DoSize refits them all, hidden ones included.
 */
#include "qvcore/qvSwitcherPanel.h"

qvSwitcherPanel::qvSwitcherPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxSimplebook(parent, id, pos, size, style & wxBORDER_MASK, name),
      m_widgetStyle(style & ~wxBORDER_MASK)
{
}

bool qvSwitcherPanel::InsertPage(size_t n, wxWindow* page, const wxString& text, bool select,
                                 int imageId)
{
    // Read before the base class takes the page, since it may resize it.
    const wxSize created = page ? page->GetSize() : wxSize();
    if (!wxSimplebook::InsertPage(n, page, text, select, imageId))
        return false;
    m_createdSizes[page] = created;
    FitPage(page);
    return true;
}

void qvSwitcherPanel::DoSize()
{
    for (size_t i = 0; i < GetPageCount(); ++i)
        FitPage(GetPage(i));
}

void qvSwitcherPanel::FitPage(wxWindow* page)
{
    const wxRect area = GetPageRect();
    const wxSize created = m_createdSizes[page];
    // Width and height are limited separately: a page created at 800 by 600 in an area of 640 by
    // 700 becomes 800 by 700.
    page->SetSize(area.x, area.y, std::max(created.x, area.width), std::max(created.y, area.height));
}
