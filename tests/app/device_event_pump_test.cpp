/*
 * Tests DeviceEventPump and EventLoopTransport, which run a link::DeviceWatch's dispatchPending
 * from Qt's event loop. A watch is run when its descriptor becomes readable or, when it has no
 * descriptor, at its poll interval. PipeWatch gives a real descriptor through a pipe, and
 * PolledWatch only counts the times it is asked. The message-box tests post an event while a modal
 * box runs its own loop and check that it is dispatched before the box closes. The transport test
 * checks that a watch is pumped from the moment watchDevices returns it, and that lastError is
 * forwarded.
 */
#include "app/device_event_pump.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace trimwerk::app {
namespace {

// A watch whose events wait in a pipe, as a udev monitor's wait in its socket.
class PipeWatch : public link::DeviceWatch {
 public:
  // fds_[0] is the read end the pump watches, and fds_[1] is the write end that post uses.
  PipeWatch() { EXPECT_EQ(::pipe(fds_), 0); }
  ~PipeWatch() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int eventDescriptor() const override { return fds_[0]; }
  // Each post writes "x\n". Reading 'x' counts one dispatch and reading '\n' ends the loop, so one
  // post gives exactly one count.
  void dispatchPending() override {
    char byte;
    while (::read(fds_[0], &byte, 1) == 1 && byte != '\n')
      ++dispatched;
  }
  void post() { ASSERT_EQ(::write(fds_[1], "x\n", 2), 2); }
  int dispatched = 0;

 private:
  int fds_[2] = {-1, -1};
};

// A watch without a descriptor that must be asked at an interval.
class PolledWatch : public link::DeviceWatch {
 public:
  // At 5 ms, the three polls awaited below come well within the 2000 ms limit.
  std::chrono::milliseconds pollInterval() const override { return std::chrono::milliseconds{5}; }
  void dispatchPending() override { ++polls; }
  int polls = 0;
};

TEST(DeviceEventPump, DispatchesWhenTheDescriptorBecomesReadable) {
  PipeWatch watch;
  DeviceEventPump pump(watch);
  // Nothing has been posted yet, so running the event loop must not dispatch anything.
  QCoreApplication::processEvents();
  EXPECT_EQ(watch.dispatched, 0);
  watch.post();
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.dispatched == 1; }, 2000));
}

TEST(DeviceEventPump, AsksAWatchWithoutDescriptorAtItsInterval) {
  PolledWatch watch;
  DeviceEventPump pump(watch);
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.polls >= 3; }, 2000));
}

TEST(DeviceEventPump, DeliversWhileAMessageBoxIsOpen) {
  PipeWatch watch;
  DeviceEventPump pump(watch);
  int seenWhileOpen = -1;
  // Both timers fire inside box.exec's nested loop. The post goes at 0 ms, and the count is read
  // at 200 ms, just before the box is accepted so that exec returns.
  QTimer::singleShot(0, [&] { watch.post(); });
  QTimer::singleShot(200, [&] {
    seenWhileOpen = watch.dispatched;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->accept();
  });
  QMessageBox box(QMessageBox::Information, "", "waiting", QMessageBox::Ok);
  box.exec();
  EXPECT_EQ(seenWhileOpen, 1);
}

// A transport with one registration: the pipe watch above.
class PipeTransport : public link::HidTransport {
 public:
  // Only watchDevices matters to the test, so enumerating finds nothing and opening gives no
  // device.
  std::optional<std::vector<link::HidInterfaceInfo>> enumerate() override { return std::nullopt; }
  std::unique_ptr<link::HidDevice> open(const std::string&) override { return nullptr; }
  std::unique_ptr<link::DeviceWatch> watchDevices(link::DeviceChangeSink) override {
    auto watch = std::make_unique<PipeWatch>();
    latest = watch.get();
    return watch;
  }
  // The value 7 is arbitrary and is only checked to come back unchanged through
  // EventLoopTransport.
  std::uint32_t lastError() const override { return 7; }
  PipeWatch* latest = nullptr;
};

TEST(EventLoopTransport, PumpsARegistrationFromTheMomentItExists) {
  PipeTransport inner;
  EventLoopTransport transport(inner);
  std::unique_ptr<link::DeviceWatch> watch =
      transport.watchDevices([](const link::DeviceChange&) {});
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(inner.latest, nullptr);
  // The returned watch reports the inner pipe's descriptor.
  EXPECT_EQ(watch->eventDescriptor(), inner.latest->eventDescriptor());
  EXPECT_EQ(transport.lastError(), 7u);

  // As during the start-up connection: a message box is open, nobody has started a pump.
  int seenWhileOpen = -1;
  // No DeviceEventPump is built here, so a dispatch can only come from the one that
  // EventLoopTransport starts itself.
  QTimer::singleShot(0, [&] { inner.latest->post(); });
  QTimer::singleShot(200, [&] {
    seenWhileOpen = inner.latest->dispatched;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->accept();
  });
  QMessageBox box(QMessageBox::Information, "", "start-up message", QMessageBox::Ok);
  box.exec();
  EXPECT_EQ(seenWhileOpen, 1);
  watch.reset();  // the pump stops before the watch goes
}

}  // namespace
}  // namespace trimwerk::app
