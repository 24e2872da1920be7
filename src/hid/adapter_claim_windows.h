// One program per adapter on Windows: a named semaphore with a count of one per device path,
// taken when the adapter is opened and given back when it is closed. A second Trimwerk (of this
// user or of another one logged in at the same time) finds the adapter busy instead of reading the
// first one's answers: the HID class driver hands every input report to every open handle.
//
// Why not the exclusive share mode: Windows and other programs keep HID devices open with
// sharing allowed, so an exclusive open can fail for a device nobody uses for reports, leaving the
// adapter unusable; and why not a mutex: a mutex is taken again by the thread that holds it and
// can only be given back by that thread, while the claim has to behave like the Linux lock (a
// second open in the same program is busy too) and may be released from any thread.
#pragma once

#include <string>
#include <variant>

namespace trimwerk::hid {

class AdapterClaim {
 public:
  AdapterClaim(AdapterClaim&& other) noexcept;
  AdapterClaim& operator=(AdapterClaim&& other) noexcept;
  AdapterClaim(const AdapterClaim&) = delete;
  AdapterClaim& operator=(const AdapterClaim&) = delete;
  ~AdapterClaim();  // gives the claim back

 private:
  friend struct AdapterClaimAccess;
  explicit AdapterClaim(void* semaphore) : semaphore_(semaphore) {}
  void release() noexcept;
  void* semaphore_;
};

// Another program holds the claim of this path.
struct AdapterInUse {};

// The claim could not be had for another reason; `error` is the Windows error value.
struct AdapterClaimFailed {
  unsigned long error;
};

using AdapterClaimResult = std::variant<AdapterClaim, AdapterInUse, AdapterClaimFailed>;

// Takes the claim of `devicePath` (in the link's form, device_path_windows.h) without waiting. A
// claim of another user's program is found as in use: its semaphore exists, but may not be opened.
AdapterClaimResult claimAdapter(const std::string& devicePath);

// The semaphore's name: in the Global namespace, so that every session on the machine shares it,
// "trimwerk-adapter-" and a 64-bit hash of the path in 16 hexadecimal digits (device paths can be
// longer than a name may be, and hold backslashes, which a name may not).
std::wstring adapterClaimName(const std::string& devicePath);

}  // namespace trimwerk::hid
