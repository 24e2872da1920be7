// Delivers the adapter's arrival and removal events from the event loop: it watches the device
// watch's descriptor, or asks it at its interval, and lets it hand each event to the link. It runs
// in every loop, also inside a message box's, as the link expects.
#pragma once

#include <QObject>
#include <memory>

#include "link/hid_transport.h"

class QSocketNotifier;
class QTimer;

namespace trimwerk::app {

class DeviceEventPump : public QObject {
  Q_OBJECT

 public:
  // `watch` must outlive the pump.
  explicit DeviceEventPump(link::DeviceWatch& watch, QObject* parent = nullptr);

 private:
  link::DeviceWatch& watch_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* timer_ = nullptr;
};

// A transport whose device registrations are pumped by the event loop from the moment they exist,
// so that events arrive also while the start-up connection's message boxes are open. Everything
// else passes through to `inner`, which must outlive it.
class EventLoopTransport final : public link::HidTransport {
 public:
  explicit EventLoopTransport(HidTransport& inner) : inner_(inner) {}

  std::optional<std::vector<link::HidInterfaceInfo>> enumerate() override {
    return inner_.enumerate();
  }
  std::unique_ptr<link::HidDevice> open(const std::string& path) override {
    return inner_.open(path);
  }
  // The registration comes back with its pump; destroying it stops the pump first.
  std::unique_ptr<link::DeviceWatch> watchDevices(link::DeviceChangeSink sink) override;
  std::uint32_t lastError() const override { return inner_.lastError(); }
  bool lastOpenDenied() const override { return inner_.lastOpenDenied(); }
  bool lastOpenBusy() const override { return inner_.lastOpenBusy(); }

 private:
  HidTransport& inner_;
};

}  // namespace trimwerk::app
