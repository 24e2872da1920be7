#include "ui/view_refresh.h"

#include "link/settings_snapshot.h"
#include "settings/number_text.h"
#include "settings/setting_texts.h"
#include "ui/control_layout.h"
#include "ui/field_bindings.h"

namespace trimwerk::ui {

using settings::formatUnsigned;
namespace {

// The descriptor revision from which a TALON has the warning limits.
constexpr std::uint16_t kWarningLimitsRevision = 1025;

// escFirmwareVersion of an ESC that reports none.
constexpr std::uint16_t kNoFirmwareVersion = 0xFFFF;
constexpr std::u16string_view kNoFirmwareVersionText = u"----------";

constexpr std::u16string_view kNoVersionText = u"0.0.0";

// "%02u"
std::u16string twoDigits(unsigned value) {
  std::u16string text = formatUnsigned(value);
  if (text.size() < 2)
    text.insert(text.begin(), u'0');
  return text;
}

std::u16string titlePrefix() {
  return u"Trimwerk (Version " + twoDigits(kProgramVersionMajor) + u"." +
         twoDigits(kProgramVersionMinor) + u"." + twoDigits(kProgramVersionPatch) + u"): ";
}

std::u16string adapterName(std::uint16_t productId) {
  return settings::utf16FromAscii(link::adapterProductName(productId));
}

// The input controls the refresh enables, in id order: the settings' controls and the
// "Load defaults" button.
constexpr int kFirstInputId = 1006;
constexpr int kLastSettingInputId = 1033;

// Label 212 names field 1017 after what it holds for the family; it is set between these two
// controls' enabled states.
constexpr int kRiCompLabelId = 212;
constexpr int kRiCompFieldId = 1017;

bool isEnabled(int controlId, const link::AdapterSession& session,
               const params::EscParameterBlock& block) {
  if (!session.isOpen())
    return false;
  if (controlId == kLoadDefaultsButtonId)
    return true;
  if (controlNeedsExtendedForm(controlId))
    return warningLimitsEnabled(session, block);
  // Every control of a setting ORCA has is enabled for any open session; the others only for
  // an ESC that is no ORCA.
  return controlServedByFamily(controlId, params::EscType{params::kFamilyOrca, 0}) ||
         !params::EscType::fromTypeCode(session.escTypeCode()).isOrca();
}

}  // namespace

std::u16string adapterVersionText(std::uint32_t version) {
  // Adapters report their version one byte up; a zero low byte shows that.
  if ((version & 0xFF) == 0)
    version >>= 8;
  return versionText(version);
}

std::u16string escFirmwareVersionText(std::uint16_t version) {
  if (version == kNoFirmwareVersion)
    return std::u16string(kNoFirmwareVersionText);
  return versionText(version);
}

std::u16string versionText(std::uint32_t version) {
  std::u16string text;
  if ((version >> 24) != 0)
    text = formatUnsigned(version >> 24, u".");
  text += formatUnsigned((version >> 8) & 0xFF, u".");
  text += formatUnsigned(version & 0xFF);
  return text;
}

std::u16string windowTitle(const link::AdapterSession& session) {
  if (!session.isOpen())
    return titlePrefix() + u"Nicht verbunden";
  const std::uint32_t typeCode = session.escTypeCode();
  return titlePrefix() + u"Verbunden mit " +
         settings::utf16FromAscii(params::familyName(params::familyCode(typeCode))) + u" " +
         formatUnsigned(params::sizeNumber(typeCode));
}

bool warningLimitsEnabled(const link::AdapterSession& session,
                          const params::EscParameterBlock& block) {
  return session.isOpen() && params::EscType::fromTypeCode(session.escTypeCode()).isTalon() &&
         session.descriptorRevision() >= kWarningLimitsRevision && block.isExtendedForm();
}

ViewWrites warningLimitEnableWrites(const link::AdapterSession& session,
                                    const params::EscParameterBlock& block) {
  ViewWrites writes;
  const bool enabled = warningLimitsEnabled(session, block);
  for (int id = kFirstInputId; id <= kLastSettingInputId; ++id) {
    if (controlNeedsExtendedForm(id))
      writes.push_back(SetControlEnabled{id, enabled});
  }
  return writes;
}

ViewWrites viewRefreshWrites(const link::AdapterSession& session,
                             const params::EscParameterBlock& block, bool settingsValid) {
  ViewWrites writes;
  const bool open = session.isOpen();
  const bool withoutSettings = open && !settingsValid;
  writes.push_back(SetControlEnabled{kStoreButtonId, open && !withoutSettings});
  writes.push_back(SetWindowTitle{windowTitle(session)});
  if (open) {
    writes.push_back(SetControlText{224, adapterName(session.productId)});
    writes.push_back(SetControlText{225, adapterVersionText(session.adapter.adapterVersion)});
    writes.push_back(SetControlText{227, versionText(session.escBootloaderVersion())});
    writes.push_back(SetControlText{229, escFirmwareVersionText(session.escFirmwareVersion())});
  } else {
    // 224 keeps the last adapter's name.
    for (int id : {225, 227, 229})
      writes.push_back(SetControlText{id, std::u16string(kNoVersionText)});
  }

  const bool orca = params::EscType::fromTypeCode(session.escTypeCode()).isOrca();
  for (int id = kFirstInputId; id <= kLastSettingInputId; ++id) {
    const bool enabled =
        withoutSettings ? id == kLoadDefaultsButtonId : isEnabled(id, session, block);
    writes.push_back(SetControlEnabled{id, enabled});
    if (withoutSettings) {
      const ControlRow* row = findControl(id);
      if (row && isEditKind(row->kind))
        writes.push_back(SetControlText{id, u""});
    }
    if (id == kRiCompFieldId)
      writes.push_back(SetControlText{
          kRiCompLabelId, std::u16string(orca ? settings::kIPartLabel : settings::kRiCompLabel)});
  }
  return writes;
}

}  // namespace trimwerk::ui
