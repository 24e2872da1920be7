/*
 * Maps Windows error codes to errno values so that their wording comes from errorText, and falls
 * back to the code's decimal number for codes that have no mapping.
 */
#include "settings/windows_error.h"

#include <windows.h>

#include <cerrno>

#include "settings/error_text.h"
#include "settings/number_text.h"

namespace trimwerk::settings {

// Several Windows codes share one errno where they mean the same thing to a user; for example
// ERROR_BAD_NETPATH and ERROR_INVALID_DRIVE both read as ENOENT, a missing file or path.
int errnoFromWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_PIPE_BUSY:
    case ERROR_BUSY:
      return EBUSY;
    case ERROR_LOCK_VIOLATION:
      return EAGAIN;  // as a lock that is taken reads on Linux
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
      return EIO;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case ERROR_CALL_NOT_IMPLEMENTED:
      return ENOSYS;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
      return ENODEV;
    case ERROR_SEM_TIMEOUT:
    // WAIT_TIMEOUT is a wait result rather than an ERROR_ code, but it maps to ETIMEDOUT alongside
    // the semaphore timeout.
    case WAIT_TIMEOUT:
      return ETIMEDOUT;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    // 0 is never a valid errno, so it marks a code with no mapping; windowsErrorText relies on
    // that to choose its fallback.
    default:
      return 0;
  }
}

std::string windowsErrorText(unsigned long code) {
  if (const int error = errnoFromWindowsError(code); error != 0)
    return errorText(error);
  // Codes without a mapping print their number in decimal, widened to 64 bits so that any unsigned
  // long fits.
  return "Windows error " + decimalText(static_cast<std::uint64_t>(code));
}

}  // namespace trimwerk::settings
