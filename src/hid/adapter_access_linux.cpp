// Linux: the udev rule (udev/70-trimwerk-adapter.rules), installed from the root of a clone.
#include "hid/adapter_access.h"

#include "res/text_id.h"

namespace trimwerk::hid {

const AdapterAccessHelp& adapterAccessHelp() {
  static constexpr AdapterAccessHelp help{
      res::TextId::AdapterAccessBeforeCommands,
      "sudo cp udev/70-trimwerk-adapter.rules /etc/udev/rules.d/\n"
      "sudo udevadm control --reload",
      res::TextId::AdapterAccessAfterCommands};
  return help;
}

}  // namespace trimwerk::hid
