/*
 * Maps each input control id to the setting key it edits and the role it plays, and answers
 * lookups in both directions over that one table. settingOfControl is the core lookup:
 * controlServedByFamily and controlNeedsExtendedForm both go through it, and a control with two
 * bindings resolves to whichever setting the family serves. Keys are looked up through
 * settings::findSetting on every call, so a key that the settings table does not know is skipped
 * rather than failing.
 */
#include "ui/field_bindings.h"

#include <array>

#include "ui/control_layout.h"

namespace trimwerk::ui {
namespace {

using R = ControlRole;

// Order matters. For 1017, "i-part" comes before "ri-comp", so it is the fallback when the family
// serves neither. 1022 and 1023 share "timing" but have radio roles.
constexpr std::array<ControlBinding, 27> kBindings{{
    {1006, "bec-voltage", R::Field},
    {1007, "reverse-rotation", R::CheckBox},
    {1008, "forward-reverse", R::CheckBox},
    {1010, "battery-type", R::List},
    {1011, "cutoff-voltage", R::Field},
    {1013, "capacity-limit", R::Field, true},
    {1012, "under-voltage-behaviour", R::CheckBox},
    {1014, "governor", R::List},
    {1015, "spool-up-time", R::Field},
    {1016, "p-part", R::Field},
    {1017, "i-part", R::Field},
    {1017, "ri-comp", R::Field},
    {1018, "brake", R::List},
    {1019, "pole-count", R::Field},
    {1021, "gear-ratio", R::Field},
    {1022, "timing", R::AutoTimingRadio},
    {1023, "timing", R::FixTimingRadio},
    {1024, "fix-timing", R::Field},
    {1025, "soft-start", R::CheckBox},
    {1026, "slew-rate-pos", R::Field},
    {1027, "slew-rate-neg", R::Field},
    {1028, "pack-cutoff", R::Field},
    {1029, "capacity-warning", R::Field},
    {1030, "max-motor-current", R::Field},
    {1031, "max-bec-current", R::Field},
    {1032, "max-fet-temp", R::Field},
    {1033, "max-bec-temp", R::Field},
}};

}  // namespace

std::span<const ControlBinding> controlBindings() {
  return kBindings;
}

const settings::Setting* settingOfControl(int controlId, params::EscType type) {
  const settings::Setting* first = nullptr;
  for (const ControlBinding& binding : kBindings) {
    if (binding.controlId != controlId)
      continue;
    const settings::Setting* setting = settings::findSetting(binding.key);
    if (!setting)
      continue;
    if (settings::servedBy(*setting, type))
      return setting;
    if (!first)
      first = setting;
  }
  return first;
}

// "timing" has only radio bindings, so controlOfSetting("timing") yields nullopt.
std::optional<int> controlOfSetting(std::string_view key) {
  for (const ControlBinding& binding : controlBindings()) {
    if (binding.key == key &&
        (binding.role == R::Field || binding.role == R::List || binding.role == R::CheckBox))
      return binding.controlId;
  }
  return std::nullopt;
}

bool controlServedByFamily(int controlId, params::EscType type) {
  // The pole count's up-down steps the setting of its buddy field.
  if (controlId == kPoleCountUpDown.upDownId)
    controlId = kPoleCountUpDown.buddyId;
  const settings::Setting* setting = settingOfControl(controlId, type);
  return setting && settings::servedBy(*setting, type);
}

bool controlNeedsExtendedForm(int controlId) {
  // A default-constructed EscType picks the binding, so for a control with two bindings the flag
  // comes only from the setting that type selects.
  const settings::Setting* setting = settingOfControl(controlId, params::EscType{});
  return setting && setting->needsExtendedForm;
}

}  // namespace trimwerk::ui
