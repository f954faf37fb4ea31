/*
 * Builds a new menu that the caller owns, dropping each item's shortcut before making it big
 * enough for a finger.
 */
#include "PopupMenu.h"

#include "TarnmoorFrameLayout.h"
#include "WindowSystem.h"

std::unique_ptr<wxMenu> CreatePopupMenu()
{
    auto menu = std::make_unique<wxMenu>();
    for (wxMenuItem* item :
         {menu->Append(TarnmoorFrameLayout::ID_MENU_ABOUT, "About"), menu->Append(wxID_CLOSE, "Quit")})
    {
        DropShortcuts(*item);
        MakeFingerSized(*item);
    }
    return menu;
}
