/*
 * Simulates a HID transport whose plugged interfaces live in shared slots. Each handle that open
 * returns runs every output report through runAdapterCommand against its slot's adapter and queues
 * the answer on that handle's own input queue, which readReport then drains. Slots, log, removals
 * and sinks sit in a Shared object held by shared_ptr, so handles and watches can outlive the
 * transport. Plugging and unplugging notify the live sinks at once. A slot that vanishes by a
 * fault is reported only when dispatchPending or deliverPendingRemovals runs, and takeVanished
 * hands it back for replugging.
 */
#include "sim/simulated_hid_transport.h"

#include <algorithm>
#include <deque>

#include "sim/adapter_firmware.h"

namespace trimwerk::sim {

// Held by the transport's list and by every handle opened on it, so a handle keeps its slot after
// an unplug and then finds present false.
struct SimulatedHidTransport::Slot {
  SimulatedInterface interface;
  bool present = true;
  // openHandles counts the handles alive now; opens counts every open call for this path, failed
  // ones included.
  int openHandles = 0;
  int opens = 0;
  // The input queues of the open handles: the kernel hands every input report to each of them.
  std::vector<std::deque<Exchange>*> inputQueues;
};

struct SimulatedHidTransport::Shared {
  std::vector<std::shared_ptr<Slot>> slots;
  std::vector<SimulatedInterface> vanished;  // gone by a fault, to be plugged in again
  std::vector<std::string> pendingRemovals;  // not yet reported
  std::vector<LoggedReport> log;
  // Points at the transport's reportObserver; the destructor sets it to nullptr so that surviving
  // handles never call a destroyed function.
  const std::function<void(const LoggedReport&)>* observer = nullptr;
  const std::function<void(const SimulatedInterface&)>* pageObserver = nullptr;

  // The observer gets the entry as stored in the log, after it is appended.
  void record(LoggedReport report) {
    log.push_back(std::move(report));
    if (observer != nullptr && *observer)
      (*observer)(log.back());
  }
  // Weak references: a destroyed watch stops receiving changes, and its expired entry is pruned on
  // the next delivery.
  std::vector<std::weak_ptr<link::DeviceChangeSink>> sinks;
};

namespace {

using Slot = SimulatedHidTransport::Slot;
using Shared = SimulatedHidTransport::Shared;

// The interface leaves the enumeration and its handles fail; its removal is reported later, from
// the event loop, as a real removal arrives after the failing command.
void vanish(Shared& shared, const std::shared_ptr<Slot>& slot) {
  // Without this check, a second vanish of the same slot would queue a duplicate vanished
  // interface and a second removal.
  if (!slot->present)
    return;
  slot->present = false;
  // Leaving the list hides the slot from enumerate, find and open, while open handles still hold
  // it.
  std::erase(shared.slots, slot);
  // A copy with the adapter as it stood, kept for takeVanished to plug in again.
  shared.vanished.push_back(slot->interface);
  shared.pendingRemovals.push_back(slot->interface.path);
}

void deliverTo(Shared& shared, const link::DeviceChange& change) {
  // Collect first: a sink may plug, unplug or register in turn.
  std::vector<std::shared_ptr<link::DeviceChangeSink>> live;
  auto& sinks = shared.sinks;
  for (auto it = sinks.begin(); it != sinks.end();) {
    if (auto sink = it->lock()) {
      live.push_back(std::move(sink));
      ++it;
    } else {
      // An expired registration belongs to a destroyed watch; it is dropped here.
      it = sinks.erase(it);
    }
  }
  for (const auto& sink : live)
    if (*sink)
      (*sink)(change);
}

void deliverRemovals(Shared& shared) {
  while (!shared.pendingRemovals.empty()) {
    // The path is copied and erased before delivery, because a sink may change the list; the loop
    // re-checks, so removals added meanwhile go out in the same call.
    const std::string path = shared.pendingRemovals.front();
    shared.pendingRemovals.erase(shared.pendingRemovals.begin());
    deliverTo(shared, {link::DeviceChangeKind::Removal, path});
  }
}

// The commands that change the ESC's settings page when they succeed: the erase, a data block.
bool writesSettingsPage(std::span<const std::uint8_t> report) {
  // A report too short to hold the command byte counts as no page write.
  if (report.size() <= link::kCommandByte)
    return false;
  const auto code = static_cast<link::CommandCode>(report[link::kCommandByte]);
  return code == link::CommandCode::EraseEepromPage || code == link::CommandCode::WriteDataBlock;
}

class SimulatedDevice : public link::HidDevice {
 public:
  // The handle's queue is registered and preloaded with reportsAfterOpen, so the first reads
  // return those before any command's answer.
  SimulatedDevice(std::shared_ptr<Shared> shared, std::shared_ptr<Slot> slot)
      : shared_(std::move(shared)), slot_(std::move(slot)) {
    ++slot_->openHandles;
    // The stored pointer stays valid because the device lives behind a unique_ptr and removes the
    // pointer in its destructor.
    slot_->inputQueues.push_back(&pending_);
    for (const auto& report : slot_->interface.reportsAfterOpen) {
      Exchange exchange;
      exchange.reply = report;
      pending_.push_back(std::move(exchange));
    }
  }
  ~SimulatedDevice() override {
    --slot_->openHandles;
    std::erase(slot_->inputQueues, &pending_);
  }

  std::optional<link::HidAttributes> attributes() override {
    // An unplugged slot or unreadable attributes give nullopt with last error ENODEV.
    if (!slot_->present || !slot_->interface.attributesReadable) {
      fail(kOsErrorNoDevice);
      return std::nullopt;
    }
    return slot_->interface.attributes;
  }

  std::optional<link::HidReportLengths> reportLengths() override {
    if (!slot_->present || !slot_->interface.capabilitiesReadable) {
      fail(kOsErrorNoDevice);
      return std::nullopt;
    }
    return slot_->interface.reportLengths;
  }

  bool writeReport(std::span<const std::uint8_t> report) override {
    // Every write is logged before any check, so a failing write appears in the log too.
    shared_->record(
        {slot_->interface.path, ReportDirection::ToDevice, {report.begin(), report.end()}});
    if (!slot_->present)
      return fail(kOsErrorNoDevice);
    // The device takes only whole output reports of its own length, report ID 1 first.
    if (report.size() != slot_->interface.reportLengths.output || report.empty() ||
        report[link::kReportIdByte] != link::kOutputReportId)
      return fail(kOsErrorInvalid);
    // A non-answering interface takes the report silently; nothing runs or is queued, so reads
    // time out.
    if (!slot_->interface.answersCommands)
      return true;
    const bool mayChangePage = writesSettingsPage(report);
    std::vector<std::uint8_t> pageBefore;
    // The page is copied only for an erase or a data block, so the observer fires only when bytes
    // actually changed. Erasing an already erased page calls nothing.
    if (mayChangePage)
      pageBefore = slot_->interface.adapter.eeprom;
    // The adapter state changes in place; the exchange says how its answer behaves.
    Exchange exchange =
        runAdapterCommand(slot_->interface.adapter, report, slot_->interface.reportLengths.input);
    if (mayChangePage && slot_->interface.adapter.eeprom != pageBefore &&
        shared_->pageObserver != nullptr && *shared_->pageObserver)
      (*shared_->pageObserver)(slot_->interface);
    // WriteFails fails the write with the exchange's error. NoAnswer queues nothing, so the next
    // read times out. The rest are queued for readReport to act on.
    switch (exchange.outcome) {
      case Exchange::Outcome::WriteFails:
        return fail(exchange.osError);
      case Exchange::Outcome::NoAnswer:
        return true;
      case Exchange::Outcome::Reply:
      case Exchange::Outcome::ReadFails:
      case Exchange::Outcome::LateReply:
        pending_.push_back(std::move(exchange));
        return true;
    }
    return true;
  }

  link::HidRead readReport(std::span<std::uint8_t> report,
                           std::chrono::milliseconds timeout) override {
    if (!slot_->present) {
      fail(kOsErrorNoDevice);
      return {link::HidReadResult::Failed, 0};
    }
    if (pending_.empty()) {
      // A look at what waits (zero time-out) that finds nothing is no failure.
      if (timeout.count() > 0)
        fail(kOsErrorTimedOut);
      return {link::HidReadResult::TimedOut, 0};
    }
    Exchange exchange = std::move(pending_.front());
    pending_.pop_front();
    // The exchange is consumed, so its answer is lost for good.
    if (exchange.outcome == Exchange::Outcome::ReadFails) {
      fail(exchange.osError);
      return {link::HidReadResult::Failed, 0};
    }
    if (exchange.outcome == Exchange::Outcome::LateReply) {
      // This read times out; the answer is there for whoever reads next.
      exchange.outcome = Exchange::Outcome::Reply;
      // Put back at the front, it stays ahead of answers queued later.
      pending_.push_front(std::move(exchange));
      fail(kOsErrorTimedOut);
      return {link::HidReadResult::TimedOut, 0};
    }
    // At most the caller's buffer is copied, and only that much is logged. A 3-byte short reply
    // gives n = 3; a 65-byte reply into a 64-byte buffer gives 64.
    const std::size_t n = std::min(report.size(), exchange.reply.size());
    std::copy_n(exchange.reply.begin(), n, report.begin());
    shared_->record({slot_->interface.path,
                     ReportDirection::FromDevice,
                     {exchange.reply.begin(), exchange.reply.begin() + n}});
    // The caller still gets this answer. Later calls fail with ENODEV, and the removal waits for
    // the event loop.
    if (exchange.vanishAfterReply)
      vanish(*shared_, slot_);
    return {link::HidReadResult::Ok, n};
  }

  std::uint32_t lastError() const override { return lastError_; }

 private:
  // Records the device's last-error value; false, for the write that failed.
  bool fail(std::uint32_t error) {
    // Only failures set the value; a later success leaves it unchanged.
    lastError_ = error;
    return false;
  }

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<Slot> slot_;
  std::deque<Exchange> pending_;
  std::uint32_t lastError_ = 0;
};

// Holds the sink; the transport sees it only while this registration lives. Arrivals and
// unplugging are reported at once; removals by a fault wait for the event loop.
class SimulatedDeviceWatch : public link::DeviceWatch {
 public:
  // The strong reference keeps the weak entry in Shared alive exactly as long as this watch.
  SimulatedDeviceWatch(std::shared_ptr<Shared> shared, std::shared_ptr<link::DeviceChangeSink> sink)
      : shared_(std::move(shared)), sink_(std::move(sink)) {}

  std::chrono::milliseconds pollInterval() const override { return std::chrono::milliseconds{50}; }
  // Delivers every pending removal to all live sinks, not only to this watch's.
  void dispatchPending() override { deliverRemovals(*shared_); }

 private:
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<link::DeviceChangeSink> sink_;
};

}  // namespace

SimulatedInterface adapterInterface(std::string path, std::uint16_t productId) {
  SimulatedInterface interface;
  interface.path = std::move(path);
  // Other fields keep their defaults: answers commands, opens and reports its lengths.
  interface.attributes = {link::kVendorId, productId};
  return interface;
}

SimulatedInterface unrelatedInterface(std::string path, std::uint16_t vendorId,
                                      std::uint16_t productId) {
  SimulatedInterface interface;
  interface.path = std::move(path);
  interface.attributes = {vendorId, productId};
  // Writes to it are taken but never answered, so every read times out.
  interface.answersCommands = false;
  return interface;
}

SimulatedHidTransport::SimulatedHidTransport() : shared_(std::make_shared<Shared>()) {
  // The observers point at the transport's public function members; setting those later takes
  // effect without re-registering.
  shared_->observer = &reportObserver;
  shared_->pageObserver = &pageWritten;
}
SimulatedHidTransport::~SimulatedHidTransport() {
  // Open handles may outlive the transport; the observers go with it.
  shared_->observer = nullptr;
  shared_->pageObserver = nullptr;
}

SimulatedInterface* SimulatedHidTransport::plug(SimulatedInterface interface) {
  auto slot = std::make_shared<Slot>();
  slot->interface = std::move(interface);
  shared_->slots.push_back(slot);
  // Delivered at once, before plug returns.
  deliver({link::DeviceChangeKind::Arrival, slot->interface.path});
  // A sink may have unplugged it meanwhile; then only this function still holds the slot.
  return slot->present ? &slot->interface : nullptr;
}

bool SimulatedHidTransport::unplug(const std::string& path) {
  auto& slots = shared_->slots;
  for (auto it = slots.begin(); it != slots.end(); ++it) {
    if ((*it)->interface.path != path)
      continue;
    (*it)->present = false;
    // Only the first slot with this path is removed. Open handles see present false and fail with
    // ENODEV, and unlike vanish nothing goes to the vanished list.
    slots.erase(it);
    deliver({link::DeviceChangeKind::Removal, path});
    return true;
  }
  // An unknown path changes nothing and reports no removal.
  return false;
}

SimulatedInterface* SimulatedHidTransport::find(const std::string& path) {
  // The pointer stays valid only while something holds the slot; after an unplug with no open
  // handles it dangles.
  for (auto& slot : shared_->slots)
    if (slot->interface.path == path)
      return &slot->interface;
  return nullptr;
}

int SimulatedHidTransport::sendUnaskedReport(const std::string& path,
                                             const std::vector<std::uint8_t>& report) {
  for (const auto& slot : shared_->slots) {
    if (slot->interface.path != path)
      continue;
    // Each open handle gets its own copy; the count returned is the number reached, 0 for an
    // unknown path or for no open handles.
    for (std::deque<Exchange>* queue : slot->inputQueues) {
      Exchange exchange;
      exchange.reply = report;
      queue->push_back(std::move(exchange));
    }
    return static_cast<int>(slot->inputQueues.size());
  }
  return 0;
}

int SimulatedHidTransport::openHandleCount(const std::string& path) const {
  // An unplugged path gives 0, even while its handles stay open, because its slot has left the
  // list.
  for (const auto& slot : shared_->slots)
    if (slot->interface.path == path)
      return slot->openHandles;
  return 0;
}

const std::vector<LoggedReport>& SimulatedHidTransport::log() const {
  return shared_->log;
}

void SimulatedHidTransport::clearLog() {
  shared_->log.clear();
}

std::optional<std::vector<link::HidInterfaceInfo>> SimulatedHidTransport::enumerate() {
  if (failEnumeration) {
    lastError_ = kOsErrorIo;
    return std::nullopt;
  }
  std::vector<link::HidInterfaceInfo> list;
  for (const auto& slot : shared_->slots) {
    link::HidInterfaceInfo info;
    info.path = slot->interface.path;
    // Otherwise the caller must open the interface to learn its vendor and product.
    if (slot->interface.enumerationTellsAttributes)
      info.knownAttributes = slot->interface.attributes;
    list.push_back(std::move(info));
  }
  return list;
}

std::unique_ptr<link::HidDevice> SimulatedHidTransport::open(const std::string& path) {
  // Reset on every call, so the flags describe only the latest open.
  lastOpenDenied_ = false;
  lastOpenBusy_ = false;
  for (const auto& slot : shared_->slots) {
    if (slot->interface.path != path)
      continue;
    // Counted before the behaviour is applied, so refused opens count too.
    ++slot->opens;
    switch (slot->interface.openBehaviour) {
      case OpenBehaviour::Opens:
        return std::make_unique<SimulatedDevice>(shared_, slot);
      case OpenBehaviour::Fails:
        lastError_ = kOsErrorIo;
        return nullptr;
      case OpenBehaviour::Denied:
        lastError_ = kOsErrorAccessDenied;
        lastOpenDenied_ = true;
        return nullptr;
      case OpenBehaviour::Busy:
        lastError_ = kOsErrorBusy;
        lastOpenBusy_ = true;
        return nullptr;
    }
  }
  // An unknown or unplugged path fails with ENOENT.
  lastError_ = kOsErrorNoEntry;
  return nullptr;
}

int SimulatedHidTransport::timesOpened(const std::string& path) const {
  for (const auto& slot : shared_->slots)
    if (slot->interface.path == path)
      return slot->opens;
  return 0;
}

std::unique_ptr<link::DeviceWatch> SimulatedHidTransport::watchDevices(
    link::DeviceChangeSink sink) {
  if (failWatch)
    return nullptr;
  // The watch owns the sink; Shared keeps only a weak reference.
  auto shared = std::make_shared<link::DeviceChangeSink>(std::move(sink));
  shared_->sinks.push_back(shared);
  return std::make_unique<SimulatedDeviceWatch>(shared_, std::move(shared));
}

void SimulatedHidTransport::deliver(const link::DeviceChange& change) {
  deliverTo(*shared_, change);
}

std::optional<SimulatedInterface> SimulatedHidTransport::takeVanished(const std::string& path) {
  auto& vanished = shared_->vanished;
  for (auto it = vanished.begin(); it != vanished.end(); ++it) {
    // Only the first interface with this path is returned, and it is removed from the list, so a
    // vanished device can be taken back once.
    if (it->path != path)
      continue;
    SimulatedInterface interface = std::move(*it);
    vanished.erase(it);
    return interface;
  }
  return std::nullopt;
}

void SimulatedHidTransport::deliverPendingRemovals() {
  deliverRemovals(*shared_);
}

}  // namespace trimwerk::sim
