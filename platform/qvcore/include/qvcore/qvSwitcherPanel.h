#pragma once
// A paged panel that shows exactly one of its pages; with none asked for, the first page added
// is shown. Only the toolkit's border bits of the style reach the window; the rest is the
// widget's own style value, kept as given. A page is stretched to fill the panel but never
// shrunk below the size it was created with (a larger page is clipped by the panel).

#include <wx/simplebook.h>

#include <map>

class qvSwitcherPanel : public wxSimplebook
{
public:
    qvSwitcherPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = "qvSwitcherPanel");

    void SetPageNameStyle(int style) { m_pageNameStyle = style; }
    int GetPageNameStyle() const { return m_pageNameStyle; }
    long GetWidgetStyle() const { return m_widgetStyle; }

    bool InsertPage(size_t n, wxWindow* page, const wxString& text, bool select = false,
                    int imageId = NO_IMAGE) override;

protected:
    void DoSize() override;

private:
    void FitPage(wxWindow* page);

    std::map<wxWindow*, wxSize> m_createdSizes;
    long m_widgetStyle;
    int m_pageNameStyle = 0;
};
