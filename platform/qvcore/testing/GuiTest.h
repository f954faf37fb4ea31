#pragma once
// Support for the tests that need a display: the program runs inside a wxWidgets GUI
// application, started by the test main before the tests.

namespace qvtest
{

// Handles everything posted or pending (events, idle work, redraws) until nothing is left.
void PumpEvents();

}  // namespace qvtest
