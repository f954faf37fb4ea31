#pragma once
// Runs the toolkit's event loop by hand, for programs that drive a window themselves (the tests
// that need a display, the end-to-end benchmarks). Needs an active event loop.

namespace qvtest
{

// One round: posted events, the toolkit's sources that are ready (never waiting for one: a
// yield dispatches only what is there), idle work. Returns whether anything was left to do.
bool PumpOnce();

}  // namespace qvtest
