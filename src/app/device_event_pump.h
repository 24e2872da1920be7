// Delivers the adapter's arrival and removal events from the event loop: it watches the device
// watch's descriptor, or asks it at its interval, and lets it hand each event to the link. It runs
// in every loop, also inside a message box's, as the link expects.
#pragma once

#include <QObject>

#include "link/hid_transport.h"

class QSocketNotifier;
class QTimer;

namespace trimwerk::app {

class DeviceEventPump : public QObject {
  Q_OBJECT

 public:
  // `watch` must outlive the pump.
  explicit DeviceEventPump(DeviceWatch& watch, QObject* parent = nullptr);

 private:
  DeviceWatch& watch_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace trimwerk::app
