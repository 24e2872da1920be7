// The trace targets of Windows: a device, a named pipe, the state file under its name in other
// letters' case, reparse points where the system makes them.
#include <windows.h>

#include <random>

#include "support/test_files.h"
#include "support/trace_targets.h"

namespace trimwerk::testing {

std::vector<TraceTargetCase> platformTraceTargets() {
  return {
      // Windows file names are the same in any case.
      {"StateFileInCapitals",
       [](const TraceScene& s) { return (s.folder / "ESC.JSON").string(); }, kStateFileReason},
      {"SymbolicLinkToTheStateFile",
       [](const TraceScene& s) {
         const std::filesystem::path link = s.folder / "soft-link.json";
         return makeSymbolicLink(s.stateFile(), link).empty() ? link.string() : std::string();
       },
       kStateFileReason},
      // The device that takes every byte and keeps none.
      {"TheNulDevice", [](const TraceScene&) { return std::string("NUL"); }, kNotRegularReason},
      // A pipe with a server that waits: opening it would connect, and it is refused all the same.
      // The server's end stays open until the test program ends.
      {"ANamedPipe",
       [](const TraceScene&) {
         std::random_device random;
         const std::wstring name = L"\\\\.\\pipe\\trimwerk-trace-test-" + std::to_wstring(random());
         const HANDLE server =
             CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0,
                              4096, 0, nullptr);
         return server == INVALID_HANDLE_VALUE ? std::string()
                                               : std::filesystem::path(name).string();
       },
       kNotRegularReason},
      {"ASymbolicLinkToAnotherFile",
       [](const TraceScene& s) {
         const std::filesystem::path link = s.folder / "link.txt";
         return makeSymbolicLink(s.otherFile(), link).empty() ? link.string() : std::string();
       },
       kSymbolicLinkReason},
  };
}

}  // namespace trimwerk::testing
