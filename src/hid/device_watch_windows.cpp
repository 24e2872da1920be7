#include "hid/device_watch_windows.h"

#include <windows.h>
// After windows.h, which they need.
#include <dbt.h>
extern "C" {
#include <hidsdi.h>
}

#include <cwchar>
#include <string>
#include <utility>

#include "hid/device_path_windows.h"

namespace trimwerk::hid {

struct WindowsDeviceWatchAccess {
  static void note(WindowsDeviceWatch& watch, link::DeviceChange change) {
    watch.pending_.push_back(std::move(change));
  }
};

namespace {

constexpr wchar_t kWindowClassName[] = L"TrimwerkDeviceWatch";

// A storm of messages (a hub with many devices plugged in) is taken in parts, so that one call
// cannot hold the event loop; the rest waits for the next call.
constexpr int kMaxMessagesPerDispatch = 64;

GUID hidInterfaceClass() {
  GUID guid{};
  HidD_GetHidGuid(&guid);
  return guid;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DEVICECHANGE) {
    auto* watch = reinterpret_cast<WindowsDeviceWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Only these two events carry a record; its size is in its header, and the system hands
    // over no more than that.
    if (watch != nullptr && lParam != 0 &&
        (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
      const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
      if (auto change = deviceChangeFromBroadcast(wParam, header, header->dbch_size))
        WindowsDeviceWatchAccess::note(*watch, std::move(*change));
    }
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Registered once per process; a second registration finds the class there.
bool registerWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClassName;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

std::optional<link::DeviceChange> deviceChangeFromBroadcast(std::uintptr_t event,
                                                            const void* record,
                                                            std::size_t available) {
  link::DeviceChangeKind kind;
  if (event == DBT_DEVICEARRIVAL)
    kind = link::DeviceChangeKind::Arrival;
  else if (event == DBT_DEVICEREMOVECOMPLETE)
    kind = link::DeviceChangeKind::Removal;
  else
    return std::nullopt;
  constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  if (record == nullptr || available < kNameOffset)
    return std::nullopt;
  const auto* interfaceRecord = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(record);
  const std::size_t size = interfaceRecord->dbcc_size;
  if (interfaceRecord->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE || size > available ||
      size <= kNameOffset || !IsEqualGUID(interfaceRecord->dbcc_classguid, hidInterfaceClass()))
    return std::nullopt;
  // The name ends at its terminating zero, and never beyond the record.
  const std::size_t maxCharacters = (size - kNameOffset) / sizeof(wchar_t);
  const std::size_t length = wcsnlen(interfaceRecord->dbcc_name, maxCharacters);
  if (length == 0)
    return std::nullopt;
  return link::DeviceChange{
      kind, devicePathFromWide(std::wstring_view(interfaceRecord->dbcc_name, length))};
}

WindowsDeviceWatch::WindowsDeviceWatch(link::DeviceChangeSink sink)
    : sink_(std::move(sink)), alive_(std::make_shared<bool>(true)) {}

std::unique_ptr<WindowsDeviceWatch> WindowsDeviceWatch::create(link::DeviceChangeSink sink) {
  if (!registerWindowClass())
    return nullptr;
  std::unique_ptr<WindowsDeviceWatch> watch(new WindowsDeviceWatch(std::move(sink)));
  HWND window = CreateWindowExW(0, kWindowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr)
    return nullptr;
  watch->window_ = window;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(watch.get()));
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = hidInterfaceClass();
  watch->registration_ = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (watch->registration_ == nullptr)
    return nullptr;  // the destructor takes the window down
  return watch;
}

WindowsDeviceWatch::~WindowsDeviceWatch() {
  *alive_ = false;
  if (registration_ != nullptr)
    static_cast<void>(UnregisterDeviceNotification(registration_));
  if (window_ != nullptr) {
    HWND window = static_cast<HWND>(window_);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    static_cast<void>(DestroyWindow(window));
  }
}

void WindowsDeviceWatch::dispatchPending() {
  // Taking a message also delivers the notifications sent to the window meanwhile.
  MSG message;
  for (int i = 0; i < kMaxMessagesPerDispatch &&
                  PeekMessageW(&message, static_cast<HWND>(window_), 0, 0, PM_REMOVE);
       ++i) {
    DispatchMessageW(&message);
  }
  const std::shared_ptr<bool> alive = alive_;
  const link::DeviceChangeSink sink = sink_;
  while (!pending_.empty()) {
    const link::DeviceChange change = std::move(pending_.front());
    pending_.pop_front();
    sink(change);
    if (!*alive)
      return;
  }
}

}  // namespace trimwerk::hid
