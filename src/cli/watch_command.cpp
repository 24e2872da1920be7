// watch: the adapters present, then each arrival and removal as it happens, until interrupted.
// A way to check a set-up and its permissions: an adapter this user may not open is named so.
#include <algorithm>
#include <set>
#include <thread>

#include "cli/command_run.h"
#include "cli/console_text.h"
#include "cli/exit_codes.h"
#include "cli/json_path.h"
#include "cli/watch_interruption.h"
#include "link/adapter_session.h"
#include "link/settings_snapshot.h"
#include "res/text_id.h"
#include "ui/view_refresh.h"

namespace trimwerk::cli {
namespace {

// How long one wait for device events lasts before the interruption is looked at again.
constexpr std::chrono::milliseconds kWaitSlice{200};

bool isAdapter(const link::HidAttributes& attributes) {
  return attributes.vendorId == link::kVendorId &&
         (attributes.productId == link::kProductWavepuck ||
          attributes.productId == link::kProductTuneCube);
}

class AdapterWatch {
 public:
  AdapterWatch(CommandRun& run, link::HidTransport& transport) : run_(run), transport_(transport) {}

  void listPresent() {
    for (const link::HidInterfaceInfo& info : adapters())
      report("present", res::TextId::AdapterPresent, info.path, info.knownAttributes->productId,
             true);
  }

  void onChange(const link::DeviceChange& change) {
    if (change.kind == link::DeviceChangeKind::Arrival) {
      for (const link::HidInterfaceInfo& info : adapters()) {
        if (info.path == change.path && !known_.count(info.path))
          report("arrival", res::TextId::AdapterArrived, info.path, info.knownAttributes->productId,
                 true);
      }
      return;
    }
    if (auto it = known_.find(change.path); it != known_.end()) {
      known_.erase(it);
      report("removal", res::TextId::AdapterRemoved, change.path, 0, false);
    }
  }

 private:
  // The present interfaces that the enumeration names as adapters.
  std::vector<link::HidInterfaceInfo> adapters() {
    std::vector<link::HidInterfaceInfo> found;
    if (auto interfaces = transport_.enumerate()) {
      for (const link::HidInterfaceInfo& info : *interfaces) {
        if (info.knownAttributes && isAdapter(*info.knownAttributes))
          found.push_back(info);
      }
    }
    return found;
  }

  void report(const char* event, res::TextId textId, const std::string& path,
              std::uint16_t productId, bool arrived) {
    std::optional<bool> accessible;
    if (arrived) {
      known_.insert(path);
      // Opening it once tells whether this user may use it; the handle closes at once.
      accessible = transport_.open(path) != nullptr || !transport_.lastOpenDenied();
    }
    const std::string product = arrived ? link::adapterProductName(productId) : std::string();
    if (run_.request.json) {
      Json line{{"event", event}};
      putPath(line, "path", path);
      line["product"] = arrived ? Json(product) : Json(nullptr);
      line["accessible"] = accessible ? Json(*accessible) : Json(nullptr);
      run_.out << line.dump() << '\n' << std::flush;
    } else {
      std::string what = path;
      if (arrived)
        what += " (" + product + ")";
      const std::u16string what16 = link::utf16FromUtf8(what);
      run_.out << utf8(run_.text(textId, {std::u16string_view(what16)})) << '\n' << std::flush;
    }
    if (accessible && !*accessible) {
      const std::u16string path16 = link::utf16FromUtf8(path);
      run_.tellError(res::TextId::AdapterNotPermitted, {std::u16string_view(path16)});
    }
  }

  CommandRun& run_;
  link::HidTransport& transport_;
  std::set<std::string> known_;
};

void waitForEvents(link::DeviceWatch& watch) {
  if (const int fd = watch.eventDescriptor(); fd >= 0) {
    if (waitUntilReadable(fd, kWaitSlice))
      watch.dispatchPending();
    return;
  }
  const auto interval = watch.pollInterval();
  std::this_thread::sleep_for(interval.count() > 0 ? std::min(interval, kWaitSlice) : kWaitSlice);
  if (interval.count() > 0)
    watch.dispatchPending();
}

}  // namespace

int runWatch(CommandRun& run) {
  std::unique_ptr<DeviceLink> link;
  if (int code = run.openLink(link); code != kExitDone)
    return code;
  AdapterWatch adapters(run, link->transport());
  const WatchInterruption interruption;
  std::unique_ptr<link::DeviceWatch> watch = link->transport().watchDevices(
      [&adapters](const link::DeviceChange& change) { adapters.onChange(change); });
  if (!watch) {
    run.console.showMessage(
        link::MessageOwner::None, run.strings.load(res::TextId::ApplicationError),
        run.strings.load(res::TextId::DeviceWatchFailed), link::MessageIcon::Error);
    return kExitNotAccessible;
  }
  adapters.listPresent();
  // On a terminal a person waits for the next line: say that nothing more comes by itself.
  if (run.environment.stderrIsTerminal)
    run.console.tell(run.strings.load(res::TextId::WaitingAdaptersArriveLeave));
  sim::DemoDevice* demo = link->demoDevice();
  const auto& keepWatching = run.environment.keepWatching;
  while (keepWatching ? keepWatching(demo) : !interruption.requested()) {
    if (keepWatching && demo)
      continue;  // the simulated adapter's events arrive while it is plugged in or out
    waitForEvents(*watch);
  }
  return kExitDone;
}

}  // namespace trimwerk::cli
