/*
 * Turns an errno value into fixed English words, so a message reads alike whatever C library the
 * program was built with. Each case label is the errno macro itself, so the switch matches the
 * platform's own number for that name. Any value outside the table falls back to the standard
 * library's generic error category.
 */
#include "settings/error_text.h"

#include <cerrno>
#include <system_error>

namespace trimwerk::settings {

std::string errorText(int error) {
  // By name, never by number: the numbers differ between the platforms.
  switch (error) {
    case EPERM:
      return "Operation not permitted";
    case ENOENT:
      return "No such file or directory";
    case EINTR:
      return "Interrupted system call";
    case EIO:
      return "Input/output error";
    case ENXIO:
      return "No such device or address";
    case EBADF:
      return "Bad file descriptor";
    case EAGAIN:
      return "Resource temporarily unavailable";
    case ENOMEM:
      return "Cannot allocate memory";
    case EACCES:
      return "Permission denied";
    case EBUSY:
      return "Device or resource busy";
    case EEXIST:
      return "File exists";
    case EXDEV:
      return "Invalid cross-device link";
    case ENODEV:
      return "No such device";
    case ENOTDIR:
      return "Not a directory";
    case EISDIR:
      return "Is a directory";
    case EINVAL:
      return "Invalid argument";
    case ENFILE:
      return "Too many open files in system";
    case EMFILE:
      return "Too many open files";
    case EFBIG:
      return "File too large";
    case ENOSPC:
      return "No space left on device";
    case EROFS:
      return "Read-only file system";
    case EPIPE:
      return "Broken pipe";
    case ENAMETOOLONG:
      return "File name too long";
    case ENOLCK:
      return "No locks available";
    case ENOSYS:
      return "Function not implemented";
    case ENOTEMPTY:
      return "Directory not empty";
    case ELOOP:
      return "Too many levels of symbolic links";
    case ENOTSUP:
      return "Operation not supported";
    case ETIMEDOUT:
      return "Connection timed out";
    // Any other value, including 0 or a number no platform defines, gets the generic category's
    // message, whose wording comes from the C library and may differ between platforms.
    default:
      return std::generic_category().message(error);
  }
}

}  // namespace trimwerk::settings
