#pragma once
// Support for the tests that need a display: the program runs inside a wxWidgets GUI
// application, started by the test main before the tests. No toolkit dialog ever waits for a
// click: log messages go to stderr and a failed toolkit assertion fails the running test.

#include <functional>

class wxTopLevelWindow;

namespace qvtest
{

// Handles everything posted or pending (events, idle work, redraws, windows to delete) until
// nothing is left. Fails the running test if the program never becomes quiet within 10 s.
void PumpEvents();

// Handles events until condition() holds, at most timeoutMs; returns whether it holds. For what
// the display server does in its own time (mapping, sizing, focus, pointer).
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// Waits (at most 10 s) until a shown top-level window is on the screen and active (the server has
// given it the input focus); fails the running test otherwise. Afterwards no late activation of
// its showing can arrive in the middle of a test.
bool WaitUntilOnScreen(wxTopLevelWindow* window);

}  // namespace qvtest
