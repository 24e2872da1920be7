// The trace targets of POSIX systems: a FIFO, a device, symbolic links.
#include <sys/stat.h>

#include "support/test_files.h"
#include "support/trace_targets.h"

namespace trimwerk::testing {

std::vector<TraceTargetCase> platformTraceTargets() {
  return {
      {"SymbolicLinkToTheStateFile",
       [](const TraceScene& s) {
         const std::filesystem::path link = s.folder / "soft-link.json";
         return makeSymbolicLink(s.stateFile(), link).empty() ? link.string() : std::string();
       },
       kStateFileReason},
      {"AFifo",
       [](const TraceScene& s) {
         ::mkfifo((s.folder / "fifo").c_str(), 0600);
         return (s.folder / "fifo").string();
       },
       kNotRegularReason},
      // A device that takes no byte: refused before anything is written to it.
      {"DevFull", [](const TraceScene&) { return std::string("/dev/full"); }, kNotRegularReason},
      {"ASymbolicLinkToAnotherFile",
       [](const TraceScene& s) {
         const std::filesystem::path link = s.folder / "link.txt";
         return makeSymbolicLink(s.otherFile(), link).empty() ? link.string() : std::string();
       },
       kSymbolicLinkReason},
  };
}

}  // namespace trimwerk::testing
