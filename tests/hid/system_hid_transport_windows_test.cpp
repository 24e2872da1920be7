// The Windows transport against the HID devices of the system it runs on (under wine, wine's own
// virtual devices). They are only listed: the tests check that no device is opened for reading or
// writing, so they are safe on any machine.
#include "hid/system_hid_transport_windows.h"

#include <windows.h>
// After windows.h, which they need.
#include <cfgmgr32.h>
#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hid/adapter_claim_windows.h"
#include "hid/device_path_windows.h"
#include "hid/recording_opener_windows.h"

namespace trimwerk::hid {
namespace {

// The access rights and flags an open for use asks for (GENERIC_READ | GENERIC_WRITE and
// FILE_FLAG_OVERLAPPED).
constexpr std::uint32_t kReadWrite = 0xC0000000;
constexpr std::uint32_t kOverlapped = 0x40000000;

// The vendor ID of the virtual HID devices wine provides.
constexpr std::uint16_t kWineVendor = 0x845E;

bool runsUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// ASCII letters in lower case; every device path the system hands out is ASCII.
std::string lowerAscii(const std::wstring& path) {
  std::string text;
  for (const wchar_t c : path) {
    if (c >= 0x80)
      return "(not ASCII)";
    text += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
  }
  return text;
}

// The present HID interfaces found another way than the transport's: the present devices of the
// HID enumerator (such as HID\VID_845E&PID_0001\0&0000&0&0), each with the name Windows gives
// its interface (\\?\hid#vid_845e&pid_0001#0&0000&0&0#{4d1e55b2-...}), in the link's form.
std::optional<std::set<std::string>> interfacesTheSystemLists() {
  HDEVINFO set = SetupDiGetClassDevsW(nullptr, L"HID", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::set<std::string> paths;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
    if (!SetupDiGetDeviceInstanceIdW(set, &device, id, MAX_DEVICE_ID_LEN, nullptr))
      continue;
    // The instance ID's backslashes become '#' in the interface's name.
    std::wstring name(id);
    for (wchar_t& c : name) {
      if (c == L'\\')
        c = L'#';
    }
    const std::wstring path = L"\\\\?\\" + name + L"#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    paths.insert(lowerAscii(path));
  }
  SetupDiDestroyDeviceInfoList(set);
  return paths;
}

// Waits, at most ten seconds, until every present HID device of the system has its interface: in a
// wine prefix made just now, wine's bus adds its devices while the first programs already run.
void waitForTheSystemsInterfaces() {
  GUID hidGuid{};
  HidD_GetHidGuid(&hidGuid);
  for (int i = 0; i < 100; ++i) {
    const auto system = interfacesTheSystemLists();
    HDEVINFO set =
        SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    DWORD interfaces = 0;
    if (set != INVALID_HANDLE_VALUE) {
      SP_DEVICE_INTERFACE_DATA data{};
      data.cbSize = sizeof data;
      while (SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, interfaces, &data))
        ++interfaces;
      SetupDiDestroyDeviceInfoList(set);
    }
    if (system && interfaces == system->size())
      return;
    Sleep(100);
  }
}

TEST(WindowsHidTransport, ListsWhatTheSystemListsWithoutOpeningAnyDeviceForUse) {
  waitForTheSystemsInterfaces();
  RecordingOpener recording;
  WindowsHidTransport transport(recording.opener());

  const auto listed = transport.enumerate();

  ASSERT_TRUE(listed.has_value()) << "error " << transport.lastError();
  std::set<std::string> paths;
  bool wineDevice = false;
  for (const auto& info : *listed) {
    EXPECT_TRUE(paths.insert(info.path).second) << info.path << " listed twice";
    EXPECT_TRUE(info.knownAttributes.has_value()) << info.path << ": its IDs were not read";
    wineDevice = wineDevice || (info.knownAttributes && info.knownAttributes->vendorId == kWineVendor);
  }
  const auto system = interfacesTheSystemLists();
  ASSERT_TRUE(system.has_value());
  EXPECT_EQ(paths, *system);
  if (runsUnderWine()) {
    EXPECT_TRUE(wineDevice) << "wine's own HID devices are missing";
  }

  EXPECT_TRUE(recording.forUse().empty()) << "a device was opened for reading or writing";
  EXPECT_EQ(recording.calls->size(), listed->size()) << "each device is asked once for its IDs";
  for (const auto& info : *listed) {
    EXPECT_TRUE(std::holds_alternative<AdapterClaim>(claimAdapter(info.path)))
        << info.path << " was claimed for an adapter";
  }
}

// A path no device has, unique to this run: the claims are machine-wide.
std::string pathOfNoDevice() {
  return "\\\\?\\hid#trimwerk-transport-test-" + std::to_string(GetCurrentProcessId()) +
         "#0#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

TEST(WindowsHidTransport, AnAdapterClaimedElsewhereIsBusyAndNeverOpened) {
  const std::string path = pathOfNoDevice();
  AdapterClaimResult held = claimAdapter(path);
  ASSERT_TRUE(std::holds_alternative<AdapterClaim>(held));
  RecordingOpener recording;
  WindowsHidTransport transport(recording.opener());

  EXPECT_EQ(transport.open(path), nullptr);

  EXPECT_TRUE(transport.lastOpenBusy());
  EXPECT_FALSE(transport.lastOpenDenied());
  EXPECT_EQ(transport.lastError(), 170u);  // ERROR_BUSY
  EXPECT_TRUE(recording.calls->empty()) << "opened before the claim was had";
}

TEST(WindowsHidTransport, AMissingDeviceFailsAndLeavesNoClaimBehind) {
  const std::string path = pathOfNoDevice();
  RecordingOpener recording;
  WindowsHidTransport transport(recording.opener());

  EXPECT_EQ(transport.open(path), nullptr);

  EXPECT_NE(transport.lastError(), 0u);
  EXPECT_FALSE(transport.lastOpenBusy());
  EXPECT_FALSE(transport.lastOpenDenied());
  ASSERT_EQ(recording.calls->size(), 1u);
  EXPECT_EQ(recording.calls->front().path, widePath(path));
  EXPECT_EQ(recording.calls->front().access, kReadWrite);
  EXPECT_EQ(recording.calls->front().flags, kOverlapped);
  EXPECT_TRUE(std::holds_alternative<AdapterClaim>(claimAdapter(path)));
}

TEST(WindowsHidTransport, OpenErrorsTellPermissionAndUse) {
  struct Case {
    std::uint32_t error;
    bool permission;
    bool inUse;
  };
  const Case cases[] = {
      {5, true, false},      // ERROR_ACCESS_DENIED
      {32, false, true},     // ERROR_SHARING_VIOLATION
      {170, false, true},    // ERROR_BUSY
      {0, false, false},     // none
      {2, false, false},     // ERROR_FILE_NOT_FOUND
      {3, false, false},     // ERROR_PATH_NOT_FOUND
      {1167, false, false},  // ERROR_DEVICE_NOT_CONNECTED
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPermissionError(c.error), c.permission) << c.error;
    EXPECT_EQ(isInUseError(c.error), c.inUse) << c.error;
  }
}

TEST(WindowsDevicePath, PathsAreKeptInOneForm) {
  struct Case {
    std::wstring wide;
    std::string path;
  };
  const Case cases[] = {
      {L"\\\\?\\HID#VID_21B8&PID_0001#7&1A2B3C4D&0&0000#{4D1E55B2-F16F-11CF-88CB-001111000030}",
       "\\\\?\\hid#vid_21b8&pid_0001#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}"},
      {L"\\\\?\\hid#already_lower", "\\\\?\\hid#already_lower"},
      // Only ASCII letters change case; "Gerät-Ä" keeps its umlauts.
      {L"\\\\?\\HID#Ger\u00e4t-\u00c4", "\\\\?\\hid#ger\xc3\xa4t-\xc3\x84"},
      {L"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(devicePathFromWide(c.wide), c.path);
}

TEST(WindowsDevicePath, PathsGoToWindowsAsWideText) {
  struct Case {
    std::string path;
    std::wstring wide;
  };
  const Case cases[] = {
      {"\\\\?\\hid#vid_21b8&pid_0001#1", L"\\\\?\\hid#vid_21b8&pid_0001#1"},
      {"\\\\?\\hid#ger\xc3\xa4t", L"\\\\?\\hid#ger\u00e4t"},
      {"\\\\?\\hid#\xff", L""},      // no well-formed UTF-8
      {"\\\\?\\hid#\xc3", L""},      // a sequence cut short
  };
  for (const Case& c : cases)
    EXPECT_EQ(widePath(c.path), c.wide) << c.path;
}

}  // namespace
}  // namespace trimwerk::hid
