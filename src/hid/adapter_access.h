// How the user gets access to the adapter on this platform, for the window's help: one file per
// platform (adapter_access_linux.cpp, adapter_access_windows.cpp). On Linux the kernel's hidraw
// nodes belong to root until a udev rule grants access; on Windows the system's own HID driver
// serves every user, and only another program holding the adapter stands in the way.
#pragma once

#include <cstdint>
#include <string_view>

#include "res/text_id.h"

namespace trimwerk::hid {

struct AdapterAccessHelp {
  res::TextId introText{};      // string id of the text before the commands
  std::string_view commands;    // shell commands to copy, one a line; empty when none are needed
  res::TextId afterText{};      // string id of the text after the commands; {} for none
};

const AdapterAccessHelp& adapterAccessHelp();

}  // namespace trimwerk::hid
