// hidapi's hidraw backend reports a failure as a text, most often strerror() of the errno it saw,
// sometimes behind a prefix ("ioctl (GRDESC): Input/output error"). The link wants the number
// for its failure report, so the text is mapped back.
#pragma once

#include <cstdint>
#include <string_view>

namespace trimwerk::hid {

// The errno whose description `text` is, or ends with behind ": "; ENODEV for hidapi's
// "device disconnected" text; 0 for no text, "Success" or a text that names no errno.
// Descriptions are compared in the current locale, as hidapi wrote them.
std::uint32_t errorNumberFromHidapiText(std::wstring_view text);

}  // namespace trimwerk::hid
