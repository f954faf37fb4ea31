// The window and the pop-up menu as the window system shows them, not as wx believes them to be.

#include "FrameFixture.h"
#include "PopupMenu.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

namespace
{

// The top-level window's place and size as the X server has it.
wxRect serverGeometry(wxWindow* window)
{
    GdkWindow* native = gtk_widget_get_window(window->GetHandle());
    // A window not yet realized has no GdkWindow. The empty rectangle returned then differs from
    // any real geometry a test expects.
    if (!native)
        return wxRect();
    Display* display = GDK_WINDOW_XDISPLAY(native);
    const ::Window id = GDK_WINDOW_XID(native);
    ::Window root = 0;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // Requests already queued on this connection, a resize among them, are handled by the server
    // before the geometry is read.
    XSync(display, False);
    XGetGeometry(display, id, &root, &x, &y, &width, &height, &border, &depth);
    // XGetGeometry gives x and y relative to the parent window, which may be the window manager's
    // frame. Translating the window's own origin to the root overwrites them with screen
    // coordinates.
    XTranslateCoordinates(display, id, root, 0, 0, &x, &y, &child);
    return wxRect(x, y, static_cast<int>(width), static_cast<int>(height));
}

using WindowSystemTest = FrameTest;

TEST_F(WindowSystemTest, ResizedLayoutWindowIsResizedOnTheServer)
{
    StartFrame(true);
    const wxRect expected(0, 102, 1280, 870);
    // The server applies a resize asynchronously. The result of the wait is ignored because the
    // comparison below reads the geometry again and prints both rectangles on failure.
    qvtest::WaitFor([this, expected] { return serverGeometry(frame) == expected; }, 3000);
    EXPECT_EQ(serverGeometry(frame), expected);
}

TEST_F(WindowSystemTest, PopupMenuItemsShowNoShortcutAndSuitAFinger)
{
    const std::unique_ptr<wxMenu> menu = CreatePopupMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    const struct
    {
        long id;
        const char* label;
    } items[] = {{TarnmoorFrame::ID_MENU_ABOUT, "About"}, {wxID_CLOSE, "Quit"}};
    for (const auto& expected : items)
    {
        // The position comes from the address: 0 for "About", 1 for "Quit". This holds only while
        // the loop variable is a reference into the array.
        const wxMenuItem* item = menu->FindItemByPosition(static_cast<size_t>(&expected - items));
        EXPECT_EQ(item->GetId(), expected.id);
        GtkWidget* widget = item->GetMenuItem();
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(widget)))), expected.label);
        // The list belongs to the caller, the closures in it do not, so only the list is freed.
        GList* shortcuts = gtk_widget_list_accel_closures(widget);
        EXPECT_EQ(g_list_length(shortcuts), 0u) << expected.label;
        g_list_free(shortcuts);
        int minimum = 0;
        int natural = 0;
        gtk_widget_get_preferred_height(widget, &minimum, &natural);
        EXPECT_GE(minimum, 48) << expected.label;
    }
}

}  // namespace
