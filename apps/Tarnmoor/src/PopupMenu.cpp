#include "PopupMenu.h"

#include "TarnmoorFrame.h"

#include <gtk/gtk.h>

namespace
{

const char* const FINGER_SIZED_ITEM =
    "menuitem { min-height: 60px; padding: 0 32px; font-family: Arial; font-size: 18pt; font-weight: bold; }";

void dropShortcuts(GtkWidget* item)
{
    GList* closures = gtk_widget_list_accel_closures(item);
    for (GList* entry = closures; entry; entry = entry->next)
    {
        auto* closure = static_cast<GClosure*>(entry->data);
        if (GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure))
            gtk_accel_group_disconnect(group, closure);
    }
    g_list_free(closures);
}

void makeFingerSized(GtkWidget* item)
{
    static GtkCssProvider* const provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, FINGER_SIZED_ITEM, -1, nullptr);
        return css;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(item), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

std::unique_ptr<wxMenu> CreatePopupMenu()
{
    auto menu = std::make_unique<wxMenu>();
    for (wxMenuItem* item : {menu->Append(TarnmoorFrame::ID_MENU_ABOUT, "About"), menu->Append(wxID_CLOSE, "Quit")})
    {
        dropShortcuts(item->GetMenuItem());
        makeFingerSized(item->GetMenuItem());
    }
    return menu;
}
