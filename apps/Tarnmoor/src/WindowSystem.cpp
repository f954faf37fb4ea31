/*
 * Reaches through the toolkit's objects to their GTK widgets, which must already exist, to resize
 * a window or change a menu item's shortcuts and style.
 */
#include "WindowSystem.h"

#include <wx/menuitem.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace
{

const char* const FINGER_SIZED_ITEM =
    "menuitem { min-height: 60px; padding: 0 32px; font-family: Arial; font-size: 18pt; font-weight: bold; }";

}  // namespace

void ResizeNativeWindow(wxTopLevelWindow& window, const wxSize& size)
{
    gtk_widget_set_size_request(window.m_wxwindow, size.x, size.y);
    gtk_window_resize(GTK_WINDOW(window.m_widget), size.x, size.y);
}

void DropShortcuts(wxMenuItem& item)
{
    GList* closures = gtk_widget_list_accel_closures(item.GetMenuItem());
    // The list is the caller's own copy, so disconnecting a closure does not disturb the walk;
    // only the list's nodes are freed afterwards, not the closures.
    for (GList* entry = closures; entry; entry = entry->next)
    {
        auto* closure = static_cast<GClosure*>(entry->data);
        if (GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure))
            gtk_accel_group_disconnect(group, closure);
    }
    g_list_free(closures);
}

void MakeFingerSized(wxMenuItem& item)
{
    // Built on the first call and shared by every later item, so the style is parsed once.
    static GtkCssProvider* const provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, FINGER_SIZED_ITEM, -1, nullptr);
        return css;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(item.GetMenuItem()), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
