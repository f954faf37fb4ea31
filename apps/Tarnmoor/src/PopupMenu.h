#pragma once
// The right-button menu: "About" and "Quit" only. The studio's touch screen has no keyboard, so
// no item shows a shortcut (Quit's command is the toolkit's stock close command, whose shortcut
// the toolkit would otherwise show beside it), and the items are big enough for a finger.

#include <wx/menu.h>

#include <memory>

std::unique_ptr<wxMenu> CreatePopupMenu();
