// The Windows watch's entry from the system, for the tests of stop_requests_windows.cpp: the
// system calls it on a thread of its own for each console event, as SetConsoleCtrlHandler's
// handler. A test calls it the same way, since a program under test has no console to send
// events to.
#pragma once

namespace trimwerk::app::console_stop {

// Takes the console event `event` (CTRL_C_EVENT and the others): a store in progress holds it
// first; else, while a watch lives, it goes to the watch's handler in the event loop and the call
// returns true, for close, log-off and shut-down only once the handler has run (or after four
// seconds, before the system ends the process). Without a watch it returns false: the event goes
// on to the system's handling.
bool arrived(unsigned long event);

}  // namespace trimwerk::app::console_stop
