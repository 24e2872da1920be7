#include "ui/field_populate.h"

#include <utility>

#include "params/flags.h"
#include "ui/display_format.h"
#include "ui/field_rules.h"

namespace trimwerk::ui {
namespace {

// Writes shared by every served family, in the order both populate tables use.
class Populate {
 public:
  explicit Populate(const EscParameterBlock& block)
      : block_(block), flags_(block.get(field::flags)) {}

  void text(int id, std::u16string text) { writes_.push_back(SetControlText{id, std::move(text)}); }
  void word(int id, U16Field f, std::u16string_view unit) {
    text(id, formatUnsigned(block_.get(f), unit));
  }
  void check(int id, std::uint32_t bit) {
    writes_.push_back(SetCheckState{id, flagbits::isSet(flags_, bit)});
  }
  void select(int id, int index) { writes_.push_back(SetListSelection{id, index}); }

  // 1010, then the cut-off word of the shown battery type in 1011.
  void battery() {
    select(1010, static_cast<int>(flagbits::batteryType(flags_)));
    word(1011, flagbits::cutoffFieldFor(flags_), kMilliVolt);
  }
  void governor() { select(1014, static_cast<int>(flagbits::governorType(flags_))); }
  void brake() { select(1018, static_cast<int>(flagbits::brakeType(flags_))); }

  // The radio pair, then 1024 enabled only for fixed timing, then its value.
  void timing() {
    const bool autoTiming = flagbits::isSet(flags_, flagbits::kAutoTiming);
    writes_.push_back(SetCheckState{1022, autoTiming});
    writes_.push_back(SetCheckState{1023, !autoTiming});
    writes_.push_back(SetControlEnabled{1024, !autoTiming});
    word(1024, field::fixTiming, kDegree);
  }

  void warningLimits() {
    for (int id = 1028; id <= 1033; ++id) {
      const auto display = familyIndependentDisplay(id);
      if (display)
        text(id, formatFieldWord(*display, block_.get(display->word)));
    }
  }

  ViewWrites take() { return std::move(writes_); }

 private:
  const EscParameterBlock& block_;
  std::uint32_t flags_;
  ViewWrites writes_;
};

ViewWrites populateOrca(const EscParameterBlock& block) {
  Populate p(block);
  p.word(1006, field::becVoltage, kMilliVolt);
  p.check(1007, flagbits::kReverseRotation);
  p.battery();
  p.check(1012, flagbits::kUnderVoltage);
  p.governor();
  p.word(1015, field::spoolUpTime, kMilliSecond);
  p.word(1016, field::pPart, {});
  p.word(1017, field::iPartRiComp, {});
  p.brake();
  p.timing();
  p.word(1026, field::slewRatePos, kMilliSecond);
  p.word(1027, field::slewRateNeg, kMilliSecond);
  return p.take();
}

ViewWrites populateTalonVesta(const EscParameterBlock& block, bool warningLimits) {
  Populate p(block);
  p.word(1006, field::becVoltage, kMilliVolt);
  p.check(1007, flagbits::kReverseRotation);
  p.check(1008, flagbits::kForwardReverse);
  p.battery();
  // The populate shows a capacity of 0 as "0.0Ah"; only its editor adds "= Aus".
  p.text(1013, formatCapacity(block.get(field::capacityLimit), false));
  p.check(1012, flagbits::kUnderVoltage);
  p.governor();
  p.word(1015, field::spoolUpTime, kMilliSecond);
  p.word(1016, field::pPart, {});
  p.word(1017, field::iPartRiComp, kMilliOhm);
  p.brake();
  p.word(1019, field::poleCount, {});
  p.text(1021, formatGearRatio(block.get(field::gearRatio)));
  p.timing();
  p.check(1025, flagbits::kSoftStart);
  p.word(1026, field::slewRatePos, kMilliSecond);
  p.word(1027, field::slewRateNeg, kMilliSecond);
  if (warningLimits)
    p.warningLimits();
  return p.take();
}

}  // namespace

ViewWrites fieldPopulateWrites(const AdapterSession& session, const EscParameterBlock& block) {
  switch (familyCode(session.escTypeCode())) {
    case kFamilyOrca:
      return populateOrca(block);
    case kFamilyTalon:
      return populateTalonVesta(block, block.isExtendedForm());
    case kFamilyVestaZev:
      return populateTalonVesta(block, false);
    default:
      return {};
  }
}

}  // namespace trimwerk::ui
