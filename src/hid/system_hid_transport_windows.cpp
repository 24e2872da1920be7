#include "hid/system_hid_transport_windows.h"

#include <windows.h>
// After windows.h, which they need. hidsdi.h (and hidpi.h, which it includes) declare the HID
// class driver's functions without C linkage of their own.
#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cwchar>
#include <utility>

#include "hid/adapter_claim_windows.h"
#include "hid/device_path_windows.h"
#include "hid/device_watch_windows.h"
#include "hid/polling_device_watch.h"
#include "hid/report_framing.h"
#include "hid/system_hid_transport.h"

namespace trimwerk::hid {
namespace {

// A write that the device does not take within this time is given up, as a read is: the link
// must never hang on an adapter that stopped answering.
constexpr std::chrono::milliseconds kWriteTimeout{5000};

// SetupAPI's interface detail is a path of at most a few hundred characters; a larger size than
// this is refused rather than allocated.
constexpr DWORD kMaxInterfaceDetailBytes = 64 * 1024;

DWORD waitMilliseconds(std::chrono::milliseconds timeout) {
  // INFINITE is one above the longest finite wait.
  constexpr auto kLongest = std::chrono::milliseconds{INFINITE - 1};
  return static_cast<DWORD>(std::clamp(timeout, std::chrono::milliseconds{0}, kLongest).count());
}

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&&) = delete;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid())
      static_cast<void>(CloseHandle(handle_));
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// One overlapped transfer on `device` that waits at most `timeout` and is cancelled after it.
// The result: the byte count when it completed, 0 when the time ran out (or, for `timeout` zero,
// when nothing was waiting), -1 on failure with `error` set. `start` begins the transfer
// (ReadFile or WriteFile) with the OVERLAPPED it is given.
template <typename Start>
int overlappedTransfer(HANDLE device, HANDLE event, std::chrono::milliseconds timeout,
                       DWORD& error, Start start) {
  static_cast<void>(ResetEvent(event));
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  bool cancelled = false;
  DWORD waitError = ERROR_SUCCESS;  // set when the wait itself failed
  if (!start(&overlapped)) {
    error = GetLastError();
    if (error != ERROR_IO_PENDING)
      return -1;
    const DWORD wait = WaitForSingleObject(event, waitMilliseconds(timeout));
    if (wait != WAIT_OBJECT_0) {
      if (wait != WAIT_TIMEOUT)
        waitError = GetLastError();
      // The transfer must be over before `overlapped` and the buffer go out of scope; a cancel
      // that comes too late leaves it completed, and its bytes count.
      cancelled = true;
      static_cast<void>(CancelIoEx(device, &overlapped));
    }
  }
  DWORD count = 0;
  if (!GetOverlappedResult(device, &overlapped, &count, TRUE)) {
    const DWORD resultError = GetLastError();
    if (cancelled && resultError == ERROR_OPERATION_ABORTED) {
      if (waitError == ERROR_SUCCESS)
        return 0;
      error = waitError;
      return -1;
    }
    error = resultError;
    return -1;
  }
  if (count == 0) {
    // A HID transfer carries at least the report ID byte.
    error = ERROR_INVALID_DATA;
    return -1;
  }
  return static_cast<int>(std::min<DWORD>(count, static_cast<DWORD>(INT_MAX)));
}

class WindowsHidDevice final : public link::HidDevice {
 public:
  WindowsHidDevice(Handle device, Handle readEvent, Handle writeEvent, AdapterClaim claim)
      : claim_(std::move(claim)),
        device_(std::move(device)),
        readEvent_(std::move(readEvent)),
        writeEvent_(std::move(writeEvent)) {}

  std::optional<link::HidAttributes> attributes() override {
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (!HidD_GetAttributes(device_.get(), &attributes)) {
      lastError_ = GetLastError();
      return std::nullopt;
    }
    return link::HidAttributes{attributes.VendorID, attributes.ProductID};
  }

  // From the capabilities; they count the report ID byte, as the link's lengths do.
  std::optional<link::HidReportLengths> reportLengths() override {
    DWORD error = ERROR_SUCCESS;
    auto lengths = capabilities(error);
    if (!lengths)
      lastError_ = error;
    return lengths;
  }

  bool writeReport(std::span<const std::uint8_t> report) override {
    if (report.empty()) {
      lastError_ = ERROR_INVALID_PARAMETER;
      return false;
    }
    // The HID class driver takes only whole reports: a shorter one is filled up with zeros.
    DWORD ignored = ERROR_SUCCESS;
    const auto lengths = capabilities(ignored);
    const std::size_t length = std::max<std::size_t>(report.size(), lengths ? lengths->output : 0);
    if (length > MAXDWORD) {
      lastError_ = ERROR_INVALID_PARAMETER;
      return false;
    }
    output_.assign(length, 0);
    std::copy(report.begin(), report.end(), output_.begin());
    DWORD error = 0;
    const int written = overlappedTransfer(
        device_.get(), writeEvent_.get(), kWriteTimeout, error, [&](OVERLAPPED* overlapped) {
          return WriteFile(device_.get(), output_.data(), static_cast<DWORD>(output_.size()),
                           nullptr, overlapped) != FALSE;
        });
    if (written < 0) {
      lastError_ = error;
      return false;
    }
    if (written == 0) {
      lastError_ = ERROR_TIMEOUT;
      return false;
    }
    if (static_cast<std::size_t>(written) != output_.size()) {
      lastError_ = ERROR_WRITE_FAULT;
      return false;
    }
    return true;
  }

  // Windows hands every report over with its ID in byte 0 (0 for an unnumbered report), as the
  // link expects. A time-out leaves lastError() at ERROR_TIMEOUT, unless `timeout` is zero.
  link::HidRead readReport(std::span<std::uint8_t> report,
                           std::chrono::milliseconds timeout) override {
    if (report.size() < 2) {
      lastError_ = ERROR_INVALID_PARAMETER;
      return {link::HidReadResult::Failed, 0};
    }
    // ReadFile refuses a buffer shorter than the device's input report.
    DWORD ignored = ERROR_SUCCESS;
    const auto lengths = capabilities(ignored);
    const std::size_t length = std::max<std::size_t>(report.size(), lengths ? lengths->input : 0);
    if (length > MAXDWORD) {
      lastError_ = ERROR_INVALID_PARAMETER;
      return {link::HidReadResult::Failed, 0};
    }
    input_.assign(length, 0);
    DWORD error = 0;
    const link::HidRead result =
        readFramedReport(report, true, [&](std::span<std::uint8_t> target) {
          const int count = overlappedTransfer(
              device_.get(), readEvent_.get(), timeout, error, [&](OVERLAPPED* overlapped) {
                return ReadFile(device_.get(), input_.data(), static_cast<DWORD>(input_.size()),
                                nullptr, overlapped) != FALSE;
              });
          if (count > 0) {
            const std::size_t taken = std::min({static_cast<std::size_t>(count), target.size(),
                                                input_.size()});
            std::copy_n(input_.begin(), taken, target.begin());
          }
          return count;
        });
    if (result.result == link::HidReadResult::TimedOut && timeout.count() > 0)
      lastError_ = ERROR_TIMEOUT;
    else if (result.result == link::HidReadResult::Failed)
      lastError_ = error;
    return result;
  }

  std::uint32_t lastError() const override { return lastError_; }

 private:
  // The report lengths, read once; `error` receives the Windows error value when they cannot be.
  std::optional<link::HidReportLengths> capabilities(DWORD& error) {
    if (!lengths_) {
      PHIDP_PREPARSED_DATA preparsed = nullptr;
      if (!HidD_GetPreparsedData(device_.get(), &preparsed)) {
        error = GetLastError();
        return std::nullopt;
      }
      HIDP_CAPS caps{};
      const NTSTATUS status = HidP_GetCaps(preparsed, &caps);
      static_cast<void>(HidD_FreePreparsedData(preparsed));
      if (status != HIDP_STATUS_SUCCESS) {
        error = ERROR_INVALID_DATA;
        return std::nullopt;
      }
      lengths_ = link::HidReportLengths{caps.InputReportByteLength, caps.OutputReportByteLength};
    }
    return lengths_;
  }

  // Declared first, so that it is given back after the device is closed.
  AdapterClaim claim_;
  Handle device_;
  Handle readEvent_;
  Handle writeEvent_;
  std::optional<link::HidReportLengths> lengths_;
  std::vector<std::uint8_t> input_;
  std::vector<std::uint8_t> output_;
  std::uint32_t lastError_ = 0;
};

std::optional<link::HidAttributes> attributesWithoutAccess(const DeviceOpener& open,
                                                           const std::wstring& path) {
  // No access rights: the device is neither read nor written, and a keyboard or a security key
  // that the system or another program holds still tells its IDs.
  const Handle device(static_cast<HANDLE>(open(path, 0, 0)));
  if (!device.valid())
    return std::nullopt;
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof attributes;
  if (!HidD_GetAttributes(device.get(), &attributes))
    return std::nullopt;
  return link::HidAttributes{attributes.VendorID, attributes.ProductID};
}

// The device path of one interface of `set`; empty when it cannot be had.
std::wstring interfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData) {
  // Asked first without a buffer for the size the detail needs (the call fails then, as it must).
  DWORD needed = 0;
  static_cast<void>(
      SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &needed, nullptr));
  constexpr DWORD kPathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
  if (needed <= kPathOffset || needed > kMaxInterfaceDetailBytes)
    return {};
  // Held as DWORDs for the alignment of the detail structure, which begins with one.
  std::vector<DWORD> buffer((needed + sizeof(DWORD) - 1) / sizeof(DWORD));
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  if (!SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, needed, nullptr, nullptr))
    return {};
  const std::size_t maxCharacters = (needed - kPathOffset) / sizeof(WCHAR);
  return std::wstring(detail->DevicePath, wcsnlen(detail->DevicePath, maxCharacters));
}

}  // namespace

DeviceOpener systemDeviceOpener() {
  return [](const std::wstring& path, std::uint32_t access, std::uint32_t flags) -> void* {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
  };
}

std::optional<std::vector<link::HidInterfaceInfo>> enumerateWindowsHidInterfaces(
    const DeviceOpener& open, std::uint32_t* error) {
  GUID hidGuid{};
  HidD_GetHidGuid(&hidGuid);
  HDEVINFO set =
      SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) {
    if (error != nullptr)
      *error = GetLastError();
    return std::nullopt;
  }
  std::vector<link::HidInterfaceInfo> interfaces;
  std::optional<DWORD> failure;
  for (DWORD index = 0;; ++index) {
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &interfaceData)) {
      if (const DWORD enumError = GetLastError(); enumError != ERROR_NO_MORE_ITEMS)
        failure = enumError;
      break;
    }
    // An interface whose path cannot be had (it just left) is passed over, as on Linux.
    const std::wstring path = interfacePath(set, interfaceData);
    if (path.empty())
      continue;
    interfaces.push_back({devicePathFromWide(path), attributesWithoutAccess(open, path)});
  }
  static_cast<void>(SetupDiDestroyDeviceInfoList(set));
  if (failure) {
    if (error != nullptr)
      *error = *failure;
    return std::nullopt;
  }
  return interfaces;
}

bool isPermissionError(std::uint32_t error) {
  return error == ERROR_ACCESS_DENIED;
}

bool isInUseError(std::uint32_t error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY;
}

WindowsHidTransport::WindowsHidTransport(DeviceOpener opener) : opener_(std::move(opener)) {}

std::optional<std::vector<link::HidInterfaceInfo>> WindowsHidTransport::enumerate() {
  std::uint32_t error = 0;
  auto interfaces = enumerateWindowsHidInterfaces(opener_, &error);
  if (!interfaces)
    lastError_ = error;
  return interfaces;
}

std::unique_ptr<link::HidDevice> WindowsHidTransport::open(const std::string& path) {
  lastOpenDenied_ = false;
  lastOpenBusy_ = false;
  const std::wstring wide = widePath(path);
  if (wide.empty()) {
    lastError_ = ERROR_INVALID_NAME;
    return nullptr;
  }
  // Claimed before the device is opened: a second Trimwerk must not even read the adapter's
  // answers meant for the first.
  AdapterClaimResult claim = claimAdapter(path);
  if (std::holds_alternative<AdapterInUse>(claim)) {
    lastError_ = ERROR_BUSY;
    lastOpenBusy_ = true;
    return nullptr;
  }
  if (const auto* failed = std::get_if<AdapterClaimFailed>(&claim)) {
    // Never used unguarded: a second program could take the answers meant for this one.
    lastError_ = failed->error;
    return nullptr;
  }
  Handle device(static_cast<HANDLE>(
      opener_(wide, GENERIC_READ | GENERIC_WRITE, FILE_FLAG_OVERLAPPED)));
  if (!device.valid()) {
    lastError_ = GetLastError();
    lastOpenDenied_ = isPermissionError(lastError_);
    lastOpenBusy_ = isInUseError(lastError_);
    return nullptr;
  }
  // Manual-reset events, one for each direction's overlapped transfer.
  Handle readEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  Handle writeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!readEvent.valid() || !writeEvent.valid()) {
    lastError_ = GetLastError();
    return nullptr;
  }
  return std::make_unique<WindowsHidDevice>(std::move(device), std::move(readEvent),
                                            std::move(writeEvent),
                                            std::move(std::get<AdapterClaim>(claim)));
}

std::unique_ptr<link::DeviceWatch> WindowsHidTransport::watchDevices(link::DeviceChangeSink sink) {
  return watchDevicesOrPoll(
      std::move(sink),
      [](link::DeviceChangeSink notificationSink) -> std::unique_ptr<link::DeviceWatch> {
        return WindowsDeviceWatch::create(std::move(notificationSink));
      },
      [opener = opener_] { return enumerateWindowsHidInterfaces(opener); });
}

std::unique_ptr<link::HidTransport> makeSystemHidTransport() {
  return std::make_unique<WindowsHidTransport>();
}

}  // namespace trimwerk::hid
