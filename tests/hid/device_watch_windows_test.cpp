/*
 * Checks how Windows device-change broadcasts become link device changes and how the watch window
 * delivers them. `Record` builds a broadcast record as Windows hands one over, with 'X' filler
 * behind it so that a parser reading past the record's stated size would show up in the path.
 * `deviceChangeFromBroadcast` is tested directly: HID arrivals and removals give a change whose
 * path is the name in lower case, and every other event or record gives none. The watch tests post
 * notifications with `SendMessageW`, then expect them handed on only when `dispatchPending` runs,
 * in order and once each, and never after the sink has destroyed the watch.
 */
#include "hid/device_watch_windows.h"

#include <windows.h>
// After windows.h, which it needs.
#include <dbt.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hid/system_hid_transport_windows.h"

namespace trimwerk::hid {
namespace {

// The HID interface class, {4D1E55B2-F16F-11CF-88CB-001111000030}.
constexpr GUID kHidClass = {0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
// Another interface class (USB devices), {A5DCBF10-6530-11D2-901F-00C04FB951ED}.
constexpr GUID kUsbDeviceClass = {
    0xa5dcbf10, 0x6530, 0x11d2, {0x90, 0x1f, 0x00, 0xc0, 0x4f, 0xb9, 0x51, 0xed}};

// The bytes before the name. A record shorter than this carries no name, which the "too short"
// case below tests with one byte less.
constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);

// A device-interface record as Windows hands it over: the header, the class and the name with
// its terminating zero; `terminated` false leaves the zero out.
struct Record {
  // Holding the bytes in DWORDs gives the record the four-byte alignment its DWORD header fields
  // need.
  std::vector<DWORD> storage;  // DWORDs for the record's alignment

  Record(const GUID& interfaceClass, const std::wstring& name, bool terminated = true,
         DWORD deviceType = DBT_DEVTYP_DEVICEINTERFACE) {
    const std::size_t characters = name.size() + (terminated ? 1 : 0);
    // With an empty terminated name, characters is 1 and size is kNameOffset + 2 bytes.
    const std::size_t size = kNameOffset + characters * sizeof(wchar_t);
    // Room behind the record, filled with 'X' up to a last zero: a reader that runs past the
    // record's end takes those into the name.
    const std::size_t behind = 3 * sizeof(DWORD);
    // Rounds up to whole DWORDs. A size of 30 gives (30 + 12 + 3) / 4 = 11 DWORDs, 44 bytes.
    storage.assign((size + behind + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    auto* bytes = reinterpret_cast<unsigned char*>(storage.data());
    // Fills from the record's end while a whole character still fits before the last one. With 44
    // bytes, i runs from 30 to 40, leaving bytes 42 and 43 as the closing zero.
    for (std::size_t i = size; i + sizeof(wchar_t) < storage.size() * sizeof(DWORD);
         i += sizeof(wchar_t)) {
      const wchar_t x = L'X';
      std::memcpy(bytes + i, &x, sizeof x);
    }
    auto* record = get();
    // Only the record counts, not the filler, so size() is exactly what a parser may read.
    record->dbcc_size = static_cast<DWORD>(size);
    record->dbcc_devicetype = deviceType;
    record->dbcc_classguid = interfaceClass;
    std::memcpy(record->dbcc_name, name.data(), name.size() * sizeof(wchar_t));
    // An unterminated name's last character sits at the end of the stated size, with 'X' right
    // behind it.
    if (terminated)
      std::memset(bytes + size - sizeof(wchar_t), 0, sizeof(wchar_t));
  }
  DEV_BROADCAST_DEVICEINTERFACE_W* get() {
    return reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
  }
  std::size_t size() { return get()->dbcc_size; }
};

const std::wstring kArrivedName =
    L"\\\\?\\HID#VID_21B8&PID_0001#7&1A2B3C4D&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
const std::string kArrivedPath =
    "\\\\?\\hid#vid_21b8&pid_0001#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

TEST(WindowsDeviceChange, ArrivalAndRemovalOfAHidInterfaceAreChanges) {
  struct Case {
    UINT_PTR event;
    link::DeviceChangeKind kind;
  };
  for (const Case& c : {Case{DBT_DEVICEARRIVAL, link::DeviceChangeKind::Arrival},
                        Case{DBT_DEVICEREMOVECOMPLETE, link::DeviceChangeKind::Removal}}) {
    Record record(kHidClass, kArrivedName);
    // The stated size is passed as the bytes available, as when the whole record arrived.
    const auto change = deviceChangeFromBroadcast(c.event, record.get(), record.size());
    ASSERT_TRUE(change.has_value()) << c.event;
    EXPECT_EQ(change->kind, c.kind);
    EXPECT_EQ(change->path, kArrivedPath) << "the path in the form the enumeration lists it";
  }
}

TEST(WindowsDeviceChange, OtherEventsAndRecordsAreNone) {
  Record hid(kHidClass, kArrivedName);
  Record usb(kUsbDeviceClass, kArrivedName);
  // Right class, wrong device type: the type must be checked as well as the class.
  Record volume(kHidClass, kArrivedName, true, 2 /* DBT_DEVTYP_VOLUME */);
  // The name is only its terminating zero.
  Record unnamed(kHidClass, L"");
  struct Case {
    const char* what;
    UINT_PTR event;
    const void* record;
    std::size_t available;
  };
  // The case "stated size beyond what arrived" claims two bytes more than are available, so the
  // parser must refuse it rather than trust dbcc_size.
  const Case cases[] = {
      {"devnodes changed", 0x0007, nullptr, 0},
      {"query remove", 0x8001, hid.get(), hid.size()},
      {"remove pending", 0x8003, hid.get(), hid.size()},
      {"no record", DBT_DEVICEARRIVAL, nullptr, 0},
      {"another interface class", DBT_DEVICEARRIVAL, usb.get(), usb.size()},
      {"a volume", DBT_DEVICEARRIVAL, volume.get(), volume.size()},
      {"no name", DBT_DEVICEARRIVAL, unnamed.get(), unnamed.size()},
      {"stated size beyond what arrived", DBT_DEVICEARRIVAL, hid.get(), hid.size() - 2},
      {"too short for a name", DBT_DEVICEARRIVAL, hid.get(), kNameOffset - 1},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(deviceChangeFromBroadcast(c.event, c.record, c.available).has_value()) << c.what;
}

TEST(WindowsDeviceChange, AnUnterminatedNameEndsWithTheRecord) {
  Record record(kHidClass, L"\\\\?\\HID#ABC", false);
  const auto change = deviceChangeFromBroadcast(DBT_DEVICEARRIVAL, record.get(), record.size());
  ASSERT_TRUE(change.has_value());
  // The path stops at dbcc_size, before the 'X' filler, and is lowercased like the others.
  EXPECT_EQ(change->path, "\\\\?\\hid#abc");
}

// Sends the watch's window the notification Windows would send.
void notify(WindowsDeviceWatch& watch, UINT_PTR event, Record& record) {
  // SendMessageW runs the window procedure before returning, so each notification has been noted
  // when notify ends.
  SendMessageW(static_cast<HWND>(watch.window()), WM_DEVICECHANGE, event,
               reinterpret_cast<LPARAM>(record.get()));
}

TEST(WindowsDeviceWatch, HandsNotificationsOnFromTheEventLoopInTheirOrder) {
  std::vector<link::DeviceChange> seen;
  auto watch = WindowsDeviceWatch::create([&](const link::DeviceChange& c) { seen.push_back(c); });
  ASSERT_NE(watch, nullptr) << "no device notification: " << GetLastError();
  EXPECT_GT(watch->pollInterval().count(), 0) << "the event loop must look at it";

  Record arrival(kHidClass, kArrivedName);
  Record other(kHidClass, L"\\\\?\\HID#VID_845E&PID_0001#1");
  Record usb(kUsbDeviceClass, L"\\\\?\\USB#VID_21B8&PID_0001#1");
  notify(*watch, DBT_DEVICEARRIVAL, arrival);
  // The USB-class record is dropped, which is why three notifications yield two changes.
  notify(*watch, DBT_DEVICEARRIVAL, usb);
  notify(*watch, DBT_DEVICEREMOVECOMPLETE, other);
  EXPECT_TRUE(seen.empty()) << "the window only notes the changes";

  watch->dispatchPending();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, link::DeviceChangeKind::Arrival);
  EXPECT_EQ(seen[0].path, kArrivedPath);
  EXPECT_EQ(seen[1].kind, link::DeviceChangeKind::Removal);
  EXPECT_EQ(seen[1].path, "\\\\?\\hid#vid_845e&pid_0001#1");

  // The first dispatch emptied the queue.
  watch->dispatchPending();
  EXPECT_EQ(seen.size(), 2u) << "a change is handed on once";
}

TEST(WindowsDeviceWatch, ASinkThatEndsTheWatchGetsNoMoreChanges) {
  std::unique_ptr<WindowsDeviceWatch> watch;
  int calls = 0;
  watch = WindowsDeviceWatch::create([&](const link::DeviceChange&) {
    ++calls;
    // Destroys the watch from inside its own dispatch, with the second arrival still queued;
    // dispatchPending must stop rather than deliver it.
    watch.reset();
  });
  ASSERT_NE(watch, nullptr);
  Record first(kHidClass, L"\\\\?\\HID#FIRST");
  Record second(kHidClass, L"\\\\?\\HID#SECOND");
  notify(*watch, DBT_DEVICEARRIVAL, first);
  notify(*watch, DBT_DEVICEARRIVAL, second);
  watch->dispatchPending();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(watch, nullptr);
}

TEST(WindowsDeviceWatch, TheTransportWatchesThroughNotificationsWhereTheyCanBeHad) {
  WindowsHidTransport transport;
  auto watch = transport.watchDevices([](const link::DeviceChange&) {});
  ASSERT_NE(watch, nullptr);
  // watchDevices returns the base watch type, so only the dynamic type tells whether notifications
  // were used.
  EXPECT_NE(dynamic_cast<WindowsDeviceWatch*>(watch.get()), nullptr)
      << "fell back to comparing the device list";
}

}  // namespace
}  // namespace trimwerk::hid
