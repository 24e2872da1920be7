/*
 * Checks fieldPopulateWrites, which turns a session and a parameter block into an ordered list of
 * view writes (texts, check states, list selections and enabled states) keyed by control id. Each
 * family test compares the whole list, so both the set of controls and their order are fixed.
 * Talon and Vesta share one list, and a Talon block of 92 bytes appends its six warning limits.
 * Other tests pick single writes out of the list to check how flag bits map to lists and timing,
 * and how tenths and hundredths are formatted.
 */
#include "ui/field_populate.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace trimwerk::ui {
namespace {

using namespace trimwerk::ui::testing;

// A block with a distinct value in every shown word.
params::EscParameterBlock sampleBlock(std::uint16_t blockLength, std::uint32_t flags) {
  // Words not set here keep the pattern bytes.
  params::EscParameterBlock block = patternedBlock(blockLength);
  put(block, params::field::flags, flags);
  put(block, params::field::cutoffNiMh, 900);
  put(block, params::field::cutoffLiPo, 3100);
  put(block, params::field::cutoffLiFePo, 2200);
  put(block, params::field::becVoltage, 5600);
  put(block, params::field::fixTiming, 12);
  put(block, params::field::slewRatePos, 500);
  put(block, params::field::slewRateNeg, 250);
  put(block, params::field::spoolUpTime, 12000);
  put(block, params::field::pPart, 4);
  put(block, params::field::iPartRiComp, 35);
  put(block, params::field::capacityLimit, 128);
  put(block, params::field::poleCount, 14);
  put(block, params::field::gearRatio, 375);
  return block;
}

// LiPo, governor, no brake, auto timing clear, reverse, under-voltage, forward/reverse, soft start,
// and the bits the window never shows.
constexpr std::uint32_t kSampleFlags = 0xFFFF9810u | 0x4 | 0x20 | 0x400 | 0x100 | 0x2000 | 0x4000;

TEST(FieldPopulate, Orca) {
  const ViewWrites expected{
      SetControlText{1006, u"5600mV"},  SetCheckState{1007, true},
      SetListSelection{1010, 1},        SetControlText{1011, u"3100mV"},
      SetCheckState{1012, true},        SetListSelection{1014, 1},
      SetControlText{1015, u"12000ms"}, SetControlText{1016, u"4"},
      SetControlText{1017, u"35"},      SetListSelection{1018, 0},
      SetCheckState{1022, false},       SetCheckState{1023, true},
      SetControlEnabled{1024, true},    SetControlText{1024, u"12\u00B0"},
      SetControlText{1026, u"500ms"},   SetControlText{1027, u"250ms"},
  };
  EXPECT_EQ(fieldPopulateWrites(openSession(kOrca60), sampleBlock(80, kSampleFlags)), expected);
}

ViewWrites talonVestaWrites() {
  // Capacity 128 shows as 12.8Ah and gear ratio 375 as 3.75:1; 1013 is written before 1012.
  return ViewWrites{
      SetControlText{1006, u"5600mV"},  SetCheckState{1007, true},
      SetCheckState{1008, true},        SetListSelection{1010, 1},
      SetControlText{1011, u"3100mV"},  SetControlText{1013, u"12.8Ah"},
      SetCheckState{1012, true},        SetListSelection{1014, 1},
      SetControlText{1015, u"12000ms"}, SetControlText{1016, u"4"},
      SetControlText{1017, u"35mOhm"},  SetListSelection{1018, 0},
      SetControlText{1019, u"14"},      SetControlText{1021, u"3.75:1"},
      SetCheckState{1022, false},       SetCheckState{1023, true},
      SetControlEnabled{1024, true},    SetControlText{1024, u"12\u00B0"},
      SetCheckState{1025, true},        SetControlText{1026, u"500ms"},
      SetControlText{1027, u"250ms"},
  };
}

TEST(FieldPopulate, TalonAndVestaWithTheStandardForm) {
  EXPECT_EQ(fieldPopulateWrites(openSession(kTalon60), sampleBlock(80, kSampleFlags)),
            talonVestaWrites());
  // The standard list is produced by both families, for the 80-byte form.
  EXPECT_EQ(fieldPopulateWrites(openSession(kVesta60), sampleBlock(80, kSampleFlags)),
            talonVestaWrites());
  // A VESTA Zev has no warning limits, whatever form its block has.
  EXPECT_EQ(fieldPopulateWrites(openSession(kVesta60), sampleBlock(92, kSampleFlags)),
            talonVestaWrites());
}

TEST(FieldPopulate, TalonWithTheExtendedFormFillsTheWarningLimits) {
  params::EscParameterBlock block = sampleBlock(92, kSampleFlags);
  put(block, params::field::packCutoff, 21000);
  put(block, params::field::maxMotorCurrent, 90);
  put(block, params::field::maxFetTemp, 95);
  put(block, params::field::maxBecTemp, 85);
  put(block, params::field::maxBecCurrent, 8000);
  // A zero capacity warning, shown in the field's zero text.
  put(block, params::field::capacityWarning, 0);

  ViewWrites expected = talonVestaWrites();
  expected.push_back(SetControlText{1028, u"21000mV"});
  expected.push_back(SetControlText{1029, u"0.0Ah = Aus"});  // as its editor shows it
  expected.push_back(SetControlText{1030, u"90A"});
  expected.push_back(SetControlText{1031, u"8000mA"});
  expected.push_back(SetControlText{1032, u"95\u00B0C"});
  expected.push_back(SetControlText{1033, u"85\u00B0C"});
  EXPECT_EQ(fieldPopulateWrites(openSession(kTalon60), block), expected);

  put(block, params::field::capacityWarning, 25);
  const ViewWrites writes = fieldPopulateWrites(openSession(kTalon60), block);
  // The list holds 21 standard writes and then 1028..1033, so size - 5 = 22 is the 1029 write; 25
  // tenths shows 2.5Ah.
  EXPECT_EQ(writes.at(expected.size() - 5), ViewWrite(SetControlText{1029, u"2.5Ah"}));
}

TEST(FieldPopulate, OtherFamiliesWriteNothing) {
  const params::EscParameterBlock block = sampleBlock(92, kSampleFlags);
  // A default session and an unknown family both give an empty list, even with a 92-byte block.
  EXPECT_TRUE(fieldPopulateWrites(link::AdapterSession{}, block).empty());
  EXPECT_TRUE(fieldPopulateWrites(openSession(kUnknownFamily60), block).empty());
}

// What the lists, radios and the two decimal fields show for a given block.
struct FlagsCase {
  std::uint32_t flags;
  // Index the battery list 1010 should select.
  int battery;
  std::u16string_view cutoff;
  // Index the governor list 1014 should select.
  int governor;
  // Index the brake list 1018 should select.
  int brake;
  bool autoTiming;
};

TEST(FieldPopulate, ListsAndTimingFollowTheFlags) {
  // Battery bits 2..3: 0 selects index 0 with the NiMh cut-off, 8 selects index 2 with LiFePo's,
  // and C selects index 1 with LiPo's. The governor needs bit 5, and bit 6 raises it to 2. The
  // brake needs bit 0, and bit 1 raises it to 2. Bit 9 checks 1022, clears 1023 and disables 1024.
  const FlagsCase cases[] = {
      {0x0, 0, u"900mV", 0, 0, false},  {0x8, 2, u"2200mV", 0, 0, false},
      {0xC, 1, u"3100mV", 0, 0, false},  // both battery bits: LiPo
      {0x40, 0, u"900mV", 0, 0, false},  // bit 6 without bit 5: governor off
      {0x60, 0, u"900mV", 2, 0, false},  // Governor Store
      {0xA0, 0, u"900mV", 1, 0, false},  // bit 7 is not looked at
      {0x2, 0, u"900mV", 0, 0, false},   // bit 1 without bit 0: brake off
      {0x1, 0, u"900mV", 0, 1, false},  {0x3, 0, u"900mV", 0, 2, false},
      {0x200, 0, u"900mV", 0, 0, true},
  };
  for (const FlagsCase& c : cases) {
    const ViewWrites writes = fieldPopulateWrites(openSession(kTalon60), sampleBlock(80, c.flags));
    // Checks only that a write is present, not where it sits in the list.
    auto has = [&writes](const ViewWrite& w) {
      return std::find(writes.begin(), writes.end(), w) != writes.end();
    };
    EXPECT_TRUE(has(SetListSelection{1010, c.battery})) << std::hex << c.flags;
    EXPECT_TRUE(has(SetControlText{1011, std::u16string(c.cutoff)})) << std::hex << c.flags;
    EXPECT_TRUE(has(SetListSelection{1014, c.governor})) << std::hex << c.flags;
    EXPECT_TRUE(has(SetListSelection{1018, c.brake})) << std::hex << c.flags;
    EXPECT_TRUE(has(SetCheckState{1022, c.autoTiming})) << std::hex << c.flags;
    EXPECT_TRUE(has(SetCheckState{1023, !c.autoTiming})) << std::hex << c.flags;
    EXPECT_TRUE(has(SetControlEnabled{1024, !c.autoTiming})) << std::hex << c.flags;
  }
}

TEST(FieldPopulate, DecimalFieldsInTheirFormats) {
  struct Case {
    std::uint16_t capacity;
    std::uint16_t gearRatio;
    std::u16string_view capacityText;
    std::u16string_view gearText;
  };
  const Case cases[] = {{0, 100, u"0.0Ah", u"1.00:1"},
                        {128, 375, u"12.8Ah", u"3.75:1"},
                        {65535, 5, u"6553.5Ah", u"0.05:1"},
                        {1, 1005, u"0.1Ah", u"10.05:1"}};
  for (const Case& c : cases) {
    params::EscParameterBlock block = sampleBlock(80, 0);
    put(block, params::field::capacityLimit, c.capacity);
    put(block, params::field::gearRatio, c.gearRatio);
    const ViewWrites writes = fieldPopulateWrites(openSession(kVesta60), block);
    // Indices 5 and 13 are the 1013 and 1021 writes in the Talon and Vesta list. Here a zero
    // capacity shows 0.0Ah without the = Aus that the editors show. Hundredths keep a leading
    // zero, so 5 shows as 0.05:1.
    EXPECT_EQ(writes.at(5), ViewWrite(SetControlText{1013, std::u16string(c.capacityText)}));
    EXPECT_EQ(writes.at(13), ViewWrite(SetControlText{1021, std::u16string(c.gearText)}));
  }
}

}  // namespace
}  // namespace trimwerk::ui
