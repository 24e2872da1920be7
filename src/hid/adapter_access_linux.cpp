// Linux: the udev rule (udev/70-trimwerk-adapter.rules), installed from the root of a clone.
#include "hid/adapter_access.h"

namespace trimwerk::hid {

const AdapterAccessHelp& adapterAccessHelp() {
  static constexpr AdapterAccessHelp help{
      22110,
      "sudo cp udev/70-trimwerk-adapter.rules /etc/udev/rules.d/\n"
      "sudo udevadm control --reload",
      22113};
  return help;
}

}  // namespace trimwerk::hid
