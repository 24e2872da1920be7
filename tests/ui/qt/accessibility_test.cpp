// What a screen reader hears of the window: every input control named after its label (the label
// its buddy), in English and German, each name once; descriptions with the unit and the allowed
// values; firmware values read with whose version they are; Tab and Shift+Tab through the stops.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <set>

#include "ui/control_layout.h"
#include "ui/qt/control_factory.h"
#include "window_fixture.h"

namespace trimwerk::testing {
namespace {

// One input control: its id, the label that names it and the name expected in each language; with
// labelId 0 only the name is checked, not a buddy label.
struct NameCase {
  int controlId;
  int labelId;  // the label whose buddy the control is; 0: none
  const char16_t* english;
  const char16_t* german;
};

// Typed from the window's labels in both languages.
constexpr NameCase kNames[] = {
    {1006, 200, u"BEC voltage", u"BEC-Spannung"},
    {1007, 201, u"Reverserotation", u"Drehrichtungsumkehr"},
    {1008, 202, u"Forward/Reverse", u"Vorwärts/Rückwärts"},
    {1009, 0, u"Load defaults", u"Modell Defaults laden"},
    {1010, 206, u"Type of battery", u"Akkutyp"},
    {1011, 207, u"Cut off voltage / cell", u"Abschaltspannung/Zelle"},
    {1012, 203, u"Under voltage behavior", u"Unterspannungsabschaltung"},
    {1013, 208, u"Capacity limit (Battery)", u"Kapazitätslimit (Akku)"},
    {1014, 209, u"Type of governor", u"Drehzahlregler Typ"},
    {1015, 210, u"Spool up time", u"Hochlaufzeit"},
    {1016, 211, u"P part", u"P-Anteil"},
    {1017, 212, u"Ri.-Comp.", u"Ri.-Comp."},
    {1018, 213, u"Type of brake", u"Bremse-Typ"},
    {1019, 214, u"Pole count", u"Polzahl"},
    {1020, 0, u"Pole count up/down", u"Polzahl auf/ab"},
    {1021, 215, u"Gear ratio", u"Übersetzung"},
    {1022, 204, u"Auto timing", u"Auto-Timing"},
    {1023, 205, u"Fix timing", u"Fix-Timing"},
    {1024, 0, u"Fix timing angle", u"Fix-Timing-Winkel"},
    {1025, 0, u"Soft start", u"Sanftanlauf"},
    {1026, 216, u"Slewrate Pos.", u"Slewrate Pos."},
    {1027, 217, u"Slewrate Neg.", u"Slewrate Neg."},
    {1028, 218, u"Battery cut off", u"Akku Unterspannung"},
    {1029, 219, u"Capacity limit (Warnings)", u"Kapazitäts-Limit (Warnungen)"},
    {1030, 220, u"Max motor current", u"Max. Motorstrom"},
    {1031, 221, u"Max BEC current", u"Max. BEC Strom"},
    {1032, 222, u"Max FET temperature", u"Max. FET Temperatur"},
    {1033, 223, u"Max. BEC temperature", u"Max. BEC Temperatur"},
    {1034, 0, u"Store adjustments", u"Einstellungen speichern"},
};

// Wraps a null-terminated UTF-16 literal, such as the kNames texts, in a QString for comparison.
QString qt(const char16_t* text) {
  return QString::fromUtf16(text);
}

// The name a screen reader announces. On this platform a drop-down list's own name is its current
// choice; the reader names the list by the label that labels it, so that is what is heard.
QString spokenName(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  // A widget without an accessible interface has no spoken name, which the tests count as unnamed.
  if (!iface)
    return {};
  // The label route is taken only for a combo box whose widget-level accessible name is set and
  // differs from the name its interface reports; every other control is heard by its interface
  // name.
  if (iface->role() == QAccessible::ComboBox && !widget->accessibleName().isEmpty() &&
      iface->text(QAccessible::Name) != widget->accessibleName()) {
    // Returns the name of the first labelling relation; the loop never gets past its first entry.
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
      return label->text(QAccessible::Name);
    // A combo box with no labelling relation is heard as nothing.
    return {};
  }
  return iface->text(QAccessible::Name);
}

class Accessibility : public WindowFixture, public ::testing::WithParamInterface<res::Language> {
 protected:
  // The language parameter goes to the fixture, so the window is built in English or German from
  // the start.
  Accessibility() : WindowFixture(GetParam()) {}

  QString expectedName(const NameCase& name) const {
    return qt(GetParam() == res::Language::German ? name.german : name.english);
  }
};

TEST_P(Accessibility, EveryInputControlIsNamedAfterItsLabelOnce) {
  connectTo("talon-ext");
  std::set<QString> heard;
  for (const NameCase& name : kNames) {
    QWidget* widget = control(name.controlId);
    ASSERT_NE(widget, nullptr);
    const QString spoken = spokenName(widget);
    EXPECT_EQ(spoken, expectedName(name)) << name.controlId;
    EXPECT_FALSE(spoken.isEmpty()) << name.controlId;
    // insert reports false when an earlier control already gave the same name.
    EXPECT_TRUE(heard.insert(spoken).second)
        << name.controlId << " repeats " << spoken.toStdString();
  }
  // With all 29 kNames entries distinct and non-empty, the set ends up holding 29 names.
  EXPECT_EQ(heard.size(), std::size(kNames));
}

// Not connected and with no expected texts: every layout row that is not a group box or one of the
// three label kinds only needs a non-empty name that no other input control has.
TEST_P(Accessibility, NoInputControlOfTheLayoutGoesUnnamed) {
  std::set<QString> heard;
  for (const ui::ControlRow& row : ui::controlLayout()) {
    const bool input =
        row.kind != ui::ControlKind::GroupBox && row.kind != ui::ControlKind::Label &&
        row.kind != ui::ControlKind::HiddenLabel && row.kind != ui::ControlKind::ValueLabel;
    if (!input)
      continue;
    const QString spoken = spokenName(control(row.id));
    EXPECT_FALSE(spoken.isEmpty()) << row.id;
    EXPECT_TRUE(heard.insert(spoken).second) << row.id << " repeats " << spoken.toStdString();
  }
}

TEST_P(Accessibility, EachLabelIsItsControlsBuddy) {
  for (const NameCase& name : kNames) {
    if (name.labelId == 0)
      continue;
    // Each labelId in kNames must be a QLabel, or the cast gives null and the test stops.
    auto* label = control<QLabel>(name.labelId);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), control(name.controlId)) << name.labelId;
    // What assistive technology follows from the control to the label that names it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control(name.controlId));
    ASSERT_NE(iface, nullptr);
    bool labelled = false;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
      labelled = labelled || other->object() == label;
    EXPECT_TRUE(labelled) << name.controlId;
  }
}

// No connectTo here, so the names have to exist before any session does.
TEST_P(Accessibility, EveryNameIsThereBeforeAnyEscIsConnected) {
  for (const NameCase& name : kNames)
    EXPECT_EQ(spokenName(control(name.controlId)), expectedName(name)) << name.controlId;
}

INSTANTIATE_TEST_SUITE_P(Languages, Accessibility,
                         ::testing::Values(res::Language::English, res::Language::German),
                         [](const auto& info) {
                           // Gives the instances readable English and German suffixes instead of
                           // indexes.
                           return info.param == res::Language::German ? "German" : "English";
                         });

struct DescriptionCase {
  const char* preset;
  int controlId;
  const char* description;
};

void PrintTo(const DescriptionCase& c, std::ostream* out) {
  *out << c.preset << " " << c.controlId;
}

class Description : public WindowFixture, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(Description, TellsUnitAndAllowedValuesAsTheTooltipDoes) {
  const DescriptionCase c = GetParam();
  connectTo(c.preset);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control(c.controlId));
  ASSERT_NE(iface, nullptr);
  // The widget's accessibleDescription is always compared, so an empty expected text means no
  // description at all.
  EXPECT_EQ(control(c.controlId)->accessibleDescription(), QString::fromUtf8(c.description));
  // The interface's Description is checked only where one is expected; for the empty cases the
  // widget property alone decides.
  if (*c.description) {
    EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(c.description));
  }
}

// Range controls give their unit and bounds, and lists give their choices. A control the connected
// ESC cannot use says why: ORCA has no pole count, and 1028 on plain TALON needs the extended
// block of firmware 4.
INSTANTIATE_TEST_SUITE_P(
    Controls, Description,
    ::testing::Values(DescriptionCase{"talon-ext", 1006, "Unit: mV\nAllowed: 5000 to 8000 mV"},
                      DescriptionCase{"talon-ext", 1019, "Allowed: 2, 4 … 32"},
                      DescriptionCase{"talon-ext", 1020, "Allowed: 2, 4 … 32"},
                      DescriptionCase{"talon-ext", 1010, "Choices: NiMh/NiCd, LiPo, LiFePo"},
                      DescriptionCase{"talon-ext", 1030, "Unit: A\nAllowed: 0 to 400 A"},
                      DescriptionCase{"talon-ext", 1007, ""},
                      DescriptionCase{"talon-ext", 1034, ""},
                      DescriptionCase{"orca", 1019, "Not available for this ESC"},
                      DescriptionCase{"talon", 1028,
                                      "Needs the extended settings block (TALON firmware 4)"}));

class FirmwareValues : public WindowFixture {};

TEST_F(FirmwareValues, AreReadWithWhoseVersionTheyAre) {
  sim::SimulatedAdapter adapter = sim::sampleAdapter();
  sim::setAdapterFirmwareVersion(adapter, 0x00020400);  // shown "2.4"
  connectTo(adapter);
  // The visible label shows the short version text, which the accessible name then repeats after
  // the product prefix.
  ASSERT_EQ(textOf(225), "2.4");
  auto* adapterVersion = control<QLabel>(225);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(adapterVersion);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->text(QAccessible::Name), "WAVEPUCK version 2.4");
  // Bootloader and ESC versions are checked against whatever their labels show, so only the prefix
  // is fixed.
  EXPECT_EQ(control(227)->accessibleName(), "ESC bootloader version " + textOf(227));
  EXPECT_EQ(control(229)->accessibleName(), "ESC version " + textOf(229));

  // Unplugged, the values fall back to nothing known, and are read so.
  transport.unplug(kAdapterPath);
  // After unplugging, the name falls back to 0.0.0 with three parts, unlike the two-part 2.4 shown
  // before.
  EXPECT_EQ(control(225)->accessibleName(), "WAVEPUCK version 0.0.0");
}

class GermanFirmwareValues : public WindowFixture {
 protected:
  // Same fixture in German, so the names use "Version" and the ESC is called "Regler".
  GermanFirmwareValues() : WindowFixture(res::Language::German) {}
};

TEST_F(GermanFirmwareValues, AreReadInGerman) {
  sim::SimulatedAdapter adapter = sim::sampleAdapter();
  sim::setAdapterFirmwareVersion(adapter, 0x00020400);
  connectTo(adapter);
  EXPECT_EQ(control(225)->accessibleName(), "WAVEPUCK Version 2.4");
  EXPECT_EQ(control(229)->accessibleName(), "Regler Version " + textOf(229));
}

class Keyboard : public WindowFixture {};

TEST_F(Keyboard, ShiftTabWalksTheTabStopsBack) {
  connectTo(sim::sampleAdapter());  // TALON, auto timing: 1024 disabled; 80-byte block
  showActive();
  // Focus starts on Store adjustments (1034), and Shift+Tab is pressed 20 times, recording the
  // focused control before each press.
  control(1034)->setFocus(Qt::TabFocusReason);
  std::vector<int> visited;
  for (int i = 0; i < 20; ++i) {
    visited.push_back(ui::qt::controlIdOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  }
  // The walk wraps from 1006 back to 1034; controls not listed, such as the unchecked 1023 and the
  // disabled 1024, are no tab stops in this state.
  const std::vector<int> expected = {1034, 1027, 1026, 1022, 1021, 1019, 1018, 1017, 1016, 1015,
                                     1014, 1013, 1012, 1011, 1010, 1009, 1007, 1006, 1034, 1027};
  EXPECT_EQ(visited, expected);
}

TEST_F(Keyboard, TabAndShiftTabEnterTheTimingGroupAtItsCheckedButton) {
  connectTo(sim::sampleAdapter());
  params::EscParameterBlock fixTiming = state.block;
  // Clearing bit 0x200 of flags gives fix timing, which the check on 1023 being checked confirms.
  fixTiming.set(params::field::flags, fixTiming.get(params::field::flags) & ~0x200u);
  clientArea->takeBlock(fixTiming);  // as a file with fix timing would come in
  showActive();
  ASSERT_TRUE(control<QAbstractButton>(1023)->isChecked());
  control(1021)->setFocus(Qt::TabFocusReason);
  // Tab from gear ratio 1021 enters the timing group at 1023, the checked button, not at 1022,
  // which comes first.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(ui::qt::controlIdOf(QApplication::focusWidget()), 1023);
  control(1024)->setFocus(Qt::TabFocusReason);
  // Shift+Tab from the angle field 1024 also lands on 1023 rather than 1022.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(ui::qt::controlIdOf(QApplication::focusWidget()), 1023);
}

}  // namespace
}  // namespace trimwerk::testing
