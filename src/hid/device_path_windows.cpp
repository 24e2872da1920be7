/*
 * Converts device paths between Windows' UTF-16 and the link's UTF-8 form. Each direction asks
 * Windows for the size first, then fills a buffer of that size. An empty result means the path
 * could not be converted.
 */
#include "hid/device_path_windows.h"

#include <windows.h>

#include <climits>

namespace trimwerk::hid {

std::string devicePathFromWide(std::wstring_view path) {
  std::wstring lowered(path);
  for (wchar_t& c : lowered) {
    // Only A to Z are lowered, so "HID#VID_21B8" becomes "hid#vid_21b8" and non-ASCII letters stay
    // as they are.
    if (c >= L'A' && c <= L'Z')
      c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  if (lowered.empty() || lowered.size() > INT_MAX)
    return {};
  const int length = static_cast<int>(lowered.size());
  // Without WC_ERR_INVALID_CHARS a lone surrogate becomes U+FFFD, as in the program's own
  // conversion.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, lowered.data(), length, nullptr, 0, nullptr,
                                        nullptr);
  if (bytes <= 0)
    return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, lowered.data(), length, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::wstring widePath(std::string_view path) {
  if (path.empty() || path.size() > INT_MAX)
    return {};
  const int length = static_cast<int>(path.size());
  // With MB_ERR_INVALID_CHARS, malformed UTF-8 makes the size query fail, so the path comes back
  // empty.
  const int characters =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
  if (characters <= 0)
    return {};
  std::wstring wide(static_cast<std::size_t>(characters), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, wide.data(), characters);
  return wide;
}

}  // namespace trimwerk::hid
