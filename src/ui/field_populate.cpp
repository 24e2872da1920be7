#include "ui/field_populate.h"

#include "settings/number_text.h"
#include "settings/setting_values.h"
#include "ui/field_bindings.h"

namespace trimwerk::ui {

ViewWrites fieldPopulateWrites(const link::AdapterSession& session,
                               const params::EscParameterBlock& block) {
  const params::EscType type = params::EscType::fromTypeCode(session.escTypeCode());
  ViewWrites writes;
  for (const ControlBinding& binding : controlBindings()) {
    const settings::Setting* setting = settings::findSetting(binding.key);
    // A setting of another family, or a warning limit that an 80-byte block does not hold, keeps
    // whatever its control showed.
    if (!setting || !settings::servedBy(*setting, type) ||
        !settings::allowedByForm(*setting, block))
      continue;
    const std::uint32_t raw = settings::rawValue(*setting, block);
    switch (binding.role) {
      case ControlRole::Field:
        if (binding.populateWithoutOffMark)
          writes.push_back(SetControlText{
              binding.controlId, settings::formatCapacity(static_cast<std::uint16_t>(raw), false)});
        else
          writes.push_back(
              SetControlText{binding.controlId, settings::valueText(*setting, raw, {})});
        break;
      case ControlRole::List:
        writes.push_back(SetListSelection{binding.controlId, static_cast<int>(raw)});
        break;
      case ControlRole::CheckBox:
        writes.push_back(SetCheckState{binding.controlId, raw != 0});
        break;
      case ControlRole::AutoTimingRadio:
        writes.push_back(SetCheckState{binding.controlId, raw == 0});
        break;
      case ControlRole::FixTimingRadio:
        // The fix-timing field can be edited exactly while fixed timing is chosen.
        writes.push_back(SetCheckState{binding.controlId, raw == 1});
        writes.push_back(SetControlEnabled{kFixTimingFieldId, raw == 1});
        break;
    }
  }
  return writes;
}

}  // namespace trimwerk::ui
