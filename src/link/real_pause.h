// The real pauses between the adapter's commands: at least as long as asked. A sleep may end a
// little early by the clock the link measures with (Windows' timer ticks, seen under wine as
// 14.2 ms for 15 ms), and the adapter's timing only ever allows longer pauses, never shorter.
#pragma once

#include <chrono>

namespace trimwerk::link {

// Returns once the steady clock has reached `until`.
void sleepUntil(std::chrono::steady_clock::time_point until);

// Returns once at least `duration` has passed by the steady clock.
void sleepAtLeast(std::chrono::milliseconds duration);

}  // namespace trimwerk::link
