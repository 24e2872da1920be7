/*
 * Connects a device watch to the Qt event loop. If the watch has a descriptor, a socket notifier
 * fires on each readable event; otherwise a timer runs at the watch's poll interval. Either one
 * calls dispatchPending. EventLoopTransport wraps each watch it returns in PumpedWatch, which owns
 * both the watch and its pump.
 */
#include "app/device_event_pump.h"

#include <QSocketNotifier>
#include <QTimer>

namespace trimwerk::app {

DeviceEventPump::DeviceEventPump(link::DeviceWatch& watch, QObject* parent)
    : QObject(parent), watch_(watch) {
  // Zero is a valid descriptor, so only a negative value means the watch has none.
  if (watch_.eventDescriptor() >= 0) {
    notifier_ = new QSocketNotifier(watch_.eventDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { watch_.dispatchPending(); });
  } else if (watch_.pollInterval().count() > 0) {
    timer_ = new QTimer(this);
    timer_->setInterval(static_cast<int>(watch_.pollInterval().count()));
    connect(timer_, &QTimer::timeout, this, [this] { watch_.dispatchPending(); });
    timer_->start();
  }
  // Otherwise the watch delivers its events by itself (the simulated adapter does).
}

namespace {

class PumpedWatch final : public link::DeviceWatch {
 public:
  explicit PumpedWatch(std::unique_ptr<DeviceWatch> inner)
      : inner_(std::move(inner)), pump_(*inner_) {}

  int eventDescriptor() const override { return inner_->eventDescriptor(); }
  std::chrono::milliseconds pollInterval() const override { return inner_->pollInterval(); }
  void dispatchPending() override { inner_->dispatchPending(); }

 private:
  std::unique_ptr<DeviceWatch> inner_;
  DeviceEventPump pump_;  // declared last: stops before the watch goes
};

}  // namespace

std::unique_ptr<link::DeviceWatch> EventLoopTransport::watchDevices(link::DeviceChangeSink sink) {
  std::unique_ptr<link::DeviceWatch> watch = inner_.watchDevices(std::move(sink));
  // A failed registration comes back as null, with no pump built for it.
  if (!watch)
    return nullptr;
  return std::make_unique<PumpedWatch>(std::move(watch));
}

}  // namespace trimwerk::app
