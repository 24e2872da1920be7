#include "res/string_table.h"

#include <gtest/gtest.h>

namespace trimwerk {
namespace {

struct TextCase {
  std::uint16_t id;
  std::u16string_view english;
  std::u16string_view german;
};

class StringTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringTexts, AreTheProgramsOwnInBothLanguages) {
  const auto& c = GetParam();
  EXPECT_EQ(StringTable(Language::English).load(c.id), c.english);
  EXPECT_EQ(StringTable(Language::German).load(c.id), c.german);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, StringTexts,
    ::testing::Values(
        TextCase{200, u"BEC voltage", u"BEC-Spannung"},
        TextCase{202, u"Forward/Reverse", u"Vorw\u00e4rts/R\u00fcckw\u00e4rts"},
        TextCase{15001, u"Load defaults", u"Modell Defaults laden"},
        TextCase{15100, u"Store adjustments", u"Einstellungen speichern"},
        TextCase{
            20004,
            u"A WAVEPUCK/TuneCUBE has found on USB Port but no updateable ESC.  To update the "
            u"ESC do the following:",
            u"Es wurde eine WAVEPUCK/TUNE-CUBE gefunden, an der jedoch kein updatef\u00e4higer "
            u"Regler angeschlossen wurde. Gehen Sie folgenderma\u00dfen vor, um ein Update der "
            u"Regler Software durchzuf\u00fchren:"},
        TextCase{20005,
                 u"No WAVEPUCK/TuneCUBE was founf on the USB Port. To update the ESC do the "
                 u"following:",
                 u"Es wurde keine WAVEPUCK/TUNE-CUBE am USB Port des PCs gefunden. Gehen Sie "
                 u"folgenderma\u00dfen vor, um ein Update der WAVEPUCK/TUNE-CUBE Software "
                 u"durchzuf\u00fchren:"},
        TextCase{20008, u"System has error code 0x%08x-0x%08x",
                 u"Das System meldet Fehlercode 0x%08x-0x%08x"},
        TextCase{20113, u"Invalid data", u"Ung\u00fcltige Eingabe"},
        TextCase{20114,
                 u"This pole count is invalid. The pole count must between 2 and 32 and must be "
                 u"even.",
                 u"Die eingegebene Motor-Polzahl ist nicht zul\u00e4ssig. Die Anzahl der Pole muss "
                 u"zwischen 2 und 32 liegen und gerade sein."}));

// Texts of the Linux port: the permission hint under "no adapter found", and the refusals of
// block lengths the ESC cannot have.
INSTANTIATE_TEST_SUITE_P(
    LinuxAdditions, StringTexts,
    ::testing::Values(
        TextCase{20200,
                 u"The adapter at %s is present, but this user may not open it: install the udev "
                 u"rule (see the README), then unplug and re-plug the adapter.",
                 u"Der Adapter an %s ist vorhanden, darf von diesem Benutzer aber nicht "
                 u"ge\u00f6ffnet werden: Installieren Sie die udev-Regel (siehe README) und "
                 u"stecken Sie den Adapter danach neu ein."},
        TextCase{20201,
                 u"The ESC reports a parameter block of %u bytes, which is not possible (4 to 92 "
                 u"bytes).",
                 u"Der Regler meldet einen Parameterblock von %u Bytes, was nicht m\u00f6glich ist "
                 u"(4 bis 92 Bytes)."},
        TextCase{20202,
                 u"The parameter block has a length of %u bytes and cannot be written to the ESC: "
                 u"the length must be a multiple of 4 from 4 to 92 bytes. Nothing was written; "
                 u"the ESC keeps its settings.",
                 u"Der Parameterblock hat eine L\u00e4nge von %u Bytes und kann nicht zum Regler "
                 u"\u00fcbertragen werden: Die L\u00e4nge muss ein Vielfaches von 4 zwischen 4 und "
                 u"92 Bytes sein. Es wurde nichts geschrieben; der Regler beh\u00e4lt seine "
                 u"Einstellungen."}));

TEST(StringTable, InstructionsAreParagraphsSeparatedByBlankLines) {
  const std::u16string text = StringTable(Language::English).load(20111);
  EXPECT_EQ(
      text.rfind(u"i) Connect the WAVEPUCK/TUNE-CUBE with a free USB port of the PCs\r\n\r\nii) ",
                 0),
      0u);
  EXPECT_NE(text.find(u"until the red LED is on \r\n\r\niii) Release"), std::u16string::npos);
  EXPECT_TRUE(text.ends_with(u"start updating the ESC with new firmware"));
}

TEST(StringTable, UnknownIdGivesEmptyText) {
  for (std::uint16_t id : {0, 199, 206, 212, 15006, 20016, 20110, 65535}) {
    EXPECT_EQ(StringTable(Language::English).load(id), u"") << id;
    EXPECT_EQ(StringTable(Language::German).load(id), u"") << id;
  }
}

TEST(StringTable, TextIsCutToTheBuffer) {
  const StringTable table(Language::English);
  EXPECT_EQ(table.load(15100, 6), u"Store");  // five units and the terminator
  EXPECT_EQ(table.load(15100, 1), u"");
  EXPECT_EQ(table.load(15100, 0), u"");
  EXPECT_EQ(table.load(15100, kLabelBufferUnits), u"Store adjustments");
}

TEST(StringTable, LanguageFollowsTheLocaleName) {
  for (const char* name : {"de", "de_DE.UTF-8", "de_AT", "de-CH", "DE_de", "de.UTF-8"})
    EXPECT_EQ(languageForLocaleName(name), Language::German) << name;
  for (const char* name : {"", "C", "POSIX", "en_US.UTF-8", "fr_FR", "dsb_DE", "d", "den"})
    EXPECT_EQ(languageForLocaleName(name), Language::English) << name;
}

}  // namespace
}  // namespace trimwerk
