// The Windows hold's entry from the system, for the tests of signal_hold_windows.cpp: the system
// calls it on a thread of its own for each console event, as SetConsoleCtrlHandler's handler. A
// test calls it the same way, since a program under test has no console to send events to.
#pragma once

namespace trimwerk::link::console_events {

// Takes the console event `event` (CTRL_C_EVENT and the others). Outside a hold it returns false
// at once: the event goes on to the handlers registered before and to the system's. During a hold
// it notes the event and returns only when the hold no longer needs it held: true when the caller
// took it over (handled), false when the outermost hold ended without (the event goes on).
bool arrived(unsigned long event);

}  // namespace trimwerk::link::console_events
