#include "app/device_event_pump.h"

#include <QSocketNotifier>
#include <QTimer>

namespace trimwerk::app {

DeviceEventPump::DeviceEventPump(DeviceWatch& watch, QObject* parent)
    : QObject(parent), watch_(watch) {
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

}  // namespace trimwerk::app
