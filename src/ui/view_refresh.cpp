#include "ui/view_refresh.h"

#include "ui/display_format.h"
#include "ui/families.h"

namespace trimwerk::ui {
namespace {

// The descriptor revision from which a TALON has the warning limits.
constexpr std::uint16_t kWarningLimitsRevision = 1025;

// escFirmwareVersion of an ESC that reports none.
constexpr std::uint16_t kNoFirmwareVersion = 0xFFFF;
constexpr std::u16string_view kNoFirmwareVersionText = u"----------";

constexpr std::u16string_view kNoVersionText = u"0.0.0";

// Label 212 names field 1017 after what it holds for the family.
constexpr std::u16string_view kOrcaIPartLabel = u"I-Anteil";
constexpr std::u16string_view kRiCompLabel = u"Ri.-Comp.";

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
  return productId == kProductWavepuck ? u"WAVEPUCK" : u"TUNE-CUBE";
}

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

enum class EnableRule { Open, OpenNotOrca, WarningLimits };

// Every input control from 1006 to 1033 and what enables it.
struct EnableRow {
  int controlId;
  EnableRule rule;
};
constexpr EnableRow kEnableRows[] = {
    {1006, EnableRule::Open},          {1007, EnableRule::Open},
    {1008, EnableRule::OpenNotOrca},   {1009, EnableRule::Open},
    {1010, EnableRule::Open},          {1011, EnableRule::Open},
    {1012, EnableRule::Open},          {1013, EnableRule::OpenNotOrca},
    {1014, EnableRule::Open},          {1015, EnableRule::Open},
    {1016, EnableRule::Open},          {1017, EnableRule::Open},
    {1018, EnableRule::Open},          {1019, EnableRule::OpenNotOrca},
    {1020, EnableRule::OpenNotOrca},   {1021, EnableRule::OpenNotOrca},
    {1022, EnableRule::Open},          {1023, EnableRule::Open},
    {1024, EnableRule::Open},          {1025, EnableRule::OpenNotOrca},
    {1026, EnableRule::Open},          {1027, EnableRule::Open},
    {1028, EnableRule::WarningLimits}, {1029, EnableRule::WarningLimits},
    {1030, EnableRule::WarningLimits}, {1031, EnableRule::WarningLimits},
    {1032, EnableRule::WarningLimits}, {1033, EnableRule::WarningLimits},
};

bool isEnabled(EnableRule rule, const AdapterSession& session, const EscParameterBlock& block) {
  const bool open = session.isOpen();
  switch (rule) {
    case EnableRule::Open:
      return open;
    case EnableRule::OpenNotOrca:
      return open && !isOrca(session.escTypeCode());
    case EnableRule::WarningLimits:
      return warningLimitsEnabled(session, block);
  }
  return false;
}

}  // namespace

std::u16string versionText(std::uint32_t version) {
  std::u16string text;
  if ((version >> 24) != 0)
    text = formatUnsigned(version >> 24, u".");
  text += formatUnsigned((version >> 8) & 0xFF, u".");
  text += formatUnsigned(version & 0xFF);
  return text;
}

std::u16string familyName(std::uint16_t family) {
  switch (family) {
    case kFamilyOrca:
      return u"ORCA";
    case kFamilyTalon:
      return u"TALON";
    case kFamilyVestaZev:
      return u"VESTA Zev";
    default:
      return u"";
  }
}

std::u16string windowTitle(const AdapterSession& session) {
  if (!session.isOpen())
    return titlePrefix() + u"Nicht verbunden";
  const std::uint32_t typeCode = session.escTypeCode();
  return titlePrefix() + u"Verbunden mit " + familyName(familyCode(typeCode)) + u" " +
         formatUnsigned(sizeNumber(typeCode));
}

bool warningLimitsEnabled(const AdapterSession& session, const EscParameterBlock& block) {
  return session.isOpen() && isTalon(session.escTypeCode()) &&
         session.descriptorRevision() >= kWarningLimitsRevision && block.isExtendedForm();
}

ViewWrites warningLimitEnableWrites(const AdapterSession& session, const EscParameterBlock& block) {
  ViewWrites writes;
  const bool enabled = warningLimitsEnabled(session, block);
  for (const EnableRow& row : kEnableRows) {
    if (row.rule == EnableRule::WarningLimits)
      writes.push_back(SetControlEnabled{row.controlId, enabled});
  }
  return writes;
}

ViewWrites viewRefreshWrites(const AdapterSession& session, const EscParameterBlock& block) {
  ViewWrites writes;
  const bool open = session.isOpen();
  writes.push_back(SetControlEnabled{1034, open});
  writes.push_back(SetWindowTitle{windowTitle(session)});
  if (open) {
    writes.push_back(SetControlText{224, adapterName(session.productId)});
    writes.push_back(SetControlText{225, adapterVersionText(session.adapterVersion)});
    writes.push_back(SetControlText{227, versionText(session.escBootloaderVersion())});
    writes.push_back(SetControlText{229, escFirmwareVersionText(session.escFirmwareVersion())});
  } else {
    // 224 keeps the last adapter's name.
    for (int id : {225, 227, 229})
      writes.push_back(SetControlText{id, std::u16string(kNoVersionText)});
  }

  const bool orca = isOrca(session.escTypeCode());
  for (const EnableRow& row : kEnableRows) {
    writes.push_back(SetControlEnabled{row.controlId, isEnabled(row.rule, session, block)});
    if (row.controlId == 1017)
      writes.push_back(SetControlText{212, std::u16string(orca ? kOrcaIPartLabel : kRiCompLabel)});
  }
  return writes;
}

}  // namespace trimwerk::ui
