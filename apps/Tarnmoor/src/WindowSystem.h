#pragma once
// The few things the program asks of the window system (GTK) itself, where the toolkit has no
// call of its own. Every direct GTK call of the program lives behind these functions.

#include <wx/gdicmn.h>

class wxMenuItem;
class wxTopLevelWindow;

// The window's contents and the native window take this size. The toolkit keeps the client
// area's first size as the request of the window's contents, and the window system would keep
// the window at least that large however the toolkit sizes it.
void ResizeNativeWindow(wxTopLevelWindow& window, const wxSize& size);

// The item shows no shortcut beside its text (the toolkit shows a stock command's own).
void DropShortcuts(wxMenuItem& item);

// The item is tall and wide enough for a finger.
void MakeFingerSized(wxMenuItem& item);
