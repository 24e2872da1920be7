#include "hid/hid_error_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace trimwerk::hid {
namespace {

// errno values are small; every number above the last one defined gives an "Unknown error" text
// that no failure carries.
constexpr int kHighestErrorNumber = 255;

// strerror_r comes in a GNU form (returns the text) and a POSIX form (fills the buffer).
[[maybe_unused]] const char* describedBy(char* gnuResult, const char*) {
  return gnuResult;
}
[[maybe_unused]] const char* describedBy(int posixResult, const char* buffer) {
  return posixResult == 0 ? buffer : "";
}

std::string describeErrorNumber(int number) {
  char buffer[256] = {};
  return describedBy(strerror_r(number, buffer, sizeof buffer), buffer);
}

// Widened as hidapi widens its texts: mbstowcs in the current locale.
std::wstring widen(const std::string& text) {
  const std::size_t length = std::mbstowcs(nullptr, text.c_str(), 0);
  if (length == static_cast<std::size_t>(-1))
    return {};
  std::wstring wide(length, L'\0');
  std::mbstowcs(wide.data(), text.c_str(), length + 1);
  return wide;
}

bool isDescribedAs(std::wstring_view text, std::wstring_view description) {
  if (description.empty() || !text.ends_with(description))
    return false;
  const std::wstring_view prefix = text.substr(0, text.size() - description.size());
  return prefix.empty() || prefix.ends_with(L": ");
}

}  // namespace

std::uint32_t errorNumberFromHidapiText(std::wstring_view text) {
  if (text.empty() || text == L"Success")
    return 0;
  if (text.find(L"device disconnected") != std::wstring_view::npos)
    return ENODEV;
  for (int number = 1; number <= kHighestErrorNumber; ++number) {
    if (isDescribedAs(text, widen(describeErrorNumber(number))))
      return static_cast<std::uint32_t>(number);
  }
  return 0;
}

}  // namespace trimwerk::hid
