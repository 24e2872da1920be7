#include "hid/adapter_claim_windows.h"

#include <windows.h>

#include <cstdint>
#include <utility>

namespace trimwerk::hid {

AdapterClaim::AdapterClaim(AdapterClaim&& other) noexcept
    : semaphore_(std::exchange(other.semaphore_, nullptr)) {}

AdapterClaim& AdapterClaim::operator=(AdapterClaim&& other) noexcept {
  if (this != &other) {
    release();
    semaphore_ = std::exchange(other.semaphore_, nullptr);
  }
  return *this;
}

AdapterClaim::~AdapterClaim() {
  release();
}

void AdapterClaim::release() noexcept {
  if (semaphore_ == nullptr)
    return;
  // Closing alone would do once no other handle is open; a prober that has it open for a moment
  // must not find it taken.
  static_cast<void>(ReleaseSemaphore(semaphore_, 1, nullptr));
  static_cast<void>(CloseHandle(semaphore_));
  semaphore_ = nullptr;
}

struct AdapterClaimAccess {
  static AdapterClaim make(HANDLE semaphore) { return AdapterClaim(semaphore); }
};

std::wstring adapterClaimName(const std::string& devicePath) {
  // FNV-1a: short, stable across builds and machines, and enough to tell device paths apart.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : devicePath) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  std::wstring name = L"Global\\trimwerk-adapter-";
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4)
    name += kDigits[(hash >> shift) & 0xF];
  return name;
}

AdapterClaimResult claimAdapter(const std::string& devicePath) {
  const std::wstring name = adapterClaimName(devicePath);
  // Made with a count of one, or opened when it exists: then its count says whether it is taken.
  HANDLE semaphore = CreateSemaphoreExW(nullptr, 1, 1, name.c_str(), 0,
                                        SYNCHRONIZE | SEMAPHORE_MODIFY_STATE);
  if (semaphore == nullptr) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED)
      return AdapterInUse{};
    return AdapterClaimFailed{error};
  }
  const DWORD wait = WaitForSingleObject(semaphore, 0);
  if (wait == WAIT_OBJECT_0)
    return AdapterClaimAccess::make(semaphore);
  const DWORD error = wait == WAIT_FAILED ? GetLastError() : ERROR_SUCCESS;
  static_cast<void>(CloseHandle(semaphore));
  if (wait == WAIT_TIMEOUT)
    return AdapterInUse{};
  return AdapterClaimFailed{error};
}

}  // namespace trimwerk::hid
