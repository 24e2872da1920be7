// Windows: the system's HID driver needs neither a driver nor a rule; a second program holding the
// adapter (system_hid_transport_windows.cpp's claim) is what keeps Trimwerk from it.
#include "hid/adapter_access.h"

#include "res/text_id.h"

namespace trimwerk::hid {

const AdapterAccessHelp& adapterAccessHelp() {
  static constexpr AdapterAccessHelp help{res::TextId::TrimwerkReachesAdapterThrough, {}, {}};
  return help;
}

}  // namespace trimwerk::hid
