/*
 * Checks the text table that gives each numbered text in English and German. A value-parameterized
 * test looks up one TextCase in both languages, and each INSTANTIATE_TEST_SUITE_P feeds more cases
 * into that same test with no new test code. Plain tests then cover four things: the CR LF layout
 * of the long instruction text, empty text for ids the table lacks, a load cut to a caller's
 * buffer size, and the choice of language from a locale name.
 */
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace trimwerk::res {
namespace {

// By number: each text keeps the number it has always had, whatever its member is called.
struct TextCase {
  // Only wrapped as TextId{id} at the lookup, so a case can name any number, with or without an
  // enumerator behind it.
  std::uint16_t id;
  // Views into u"" literals, which have static storage, so they stay valid inside the constexpr
  // array for the whole run.
  std::u16string_view english;
  std::u16string_view german;
};

// Empty on purpose: it only gives TEST_P its parameter type, and every instantiation below runs
// through it.
class StringTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringTexts, AreTheProgramsOwnInBothLanguages) {
  // Both lookups build a new table, so the test also shows that the constructor's language alone
  // picks the text.
  const auto& c = GetParam();
  // The comparison covers length as well as content, so one missing or extra unit, such as a stray
  // trailing space or CR, fails the case.
  EXPECT_EQ(StringTable(Language::English).load(TextId{c.id}), c.english);
  EXPECT_EQ(StringTable(Language::German).load(TextId{c.id}), c.german);
}

// Every id of the table, each in both languages, with the texts' own spelling.
constexpr TextCase kEveryText[] = {
    {200, u"BEC voltage", u"BEC-Spannung"},
    {201, u"Reverserotation", u"Drehrichtungsumkehr"},
    {202, u"Forward/Reverse", u"Vorw\u00e4rts/R\u00fcckw\u00e4rts"},
    {203, u"Under voltage behavior", u"Unterspannungsabschaltung"},
    {204, u"Auto timing", u"Auto-Timing"},
    {205, u"Fix timing", u"Fix-Timing"},
    {207, u"Cut off voltage / cell", u"Abschaltspannung/Zelle"},
    {208, u"Capacity limit", u"Kapazit\u00e4tslimit"},
    {209, u"Type of governor", u"Drehzahlregler Typ"},
    {210, u"Spool up time", u"Hochlaufzeit"},
    {211, u"P part", u"P-Anteil"},
    {213, u"Type of brake", u"Bremse-Typ"},
    {214, u"Pole count", u"Polzahl"},
    {215, u"Gear ratio", u"\u00dcbersetzung"},
    {218, u"Battery cut off", u"Akku Unterspannung"},
    {219, u"Capacity limit", u"Kapazit\u00e4ts-Limit"},
    {220, u"Max motor current", u"Max. Motorstrom"},
    {221, u"Max BEC current", u"Max. BEC Strom"},
    {222, u"Max FET temperature", u"Max. FET Temperatur"},
    {223, u"Max. BEC temperature", u"Max. BEC Temperatur"},
    {226, u"ESC bootloader", u"Regler-Bootloader"},
    {228, u"ESC", u"Regler"},
    {15000, u"General", u"Allgemein"},
    {15001, u"Load defaults", u"Modell Defaults laden"},
    {15002, u"Battery", u"Akku"},
    {15003, u"Type of battery", u"Akkutyp"},
    {15004, u"Governor", u"Drehzahlregelung"},
    {15005, u"Off", u"Aus"},
    {15007, u"Motor", u"Motor"},
    {15008, u"Switching Brake", u"Schaltbremse"},
    {15009, u"Proportional", u"Proportional"},
    {15010, u"Soft start", u"Sanftanlauf"},
    {15011, u"Warnings", u"Warnungen"},
    {15100, u"Store adjustments", u"Einstellungen speichern"},
    {20000, u"System error", u"Systemfehler"},
    {20001, u"Application error", u"Anwendungsfehler"},
    {20002,
     u"Error on registration of Windows device message handler. New device could not "
     u"be deteced on USB port.Program is closed.",
     u"Fehler beim Registrieren des Windows Ger\u00e4te-Meldungshandlers. Neue "
     u"Ger\u00e4te am USB Port k\u00f6nnen nicht erkannt werden. Das Programm wird "
     u"geschlossen."},
    {20003,
     u"A WAVEPUCK/TuneCUBE has found on USB Port which is in wrong mode. To program "
     u"the ESC do the following:",
     u"Es wurde eine WAVEPUCK/TUNE-CUBE am USB Port des PCs gefunden, die sich jedoch "
     u"im falschen Modus befindet. Gehen Sie folgenderma\u00dfen vor, um die "
     u"Programmierung des Reglers durchzuf\u00fchren:"},
    {20004,
     u"A WAVEPUCK/TuneCUBE has found on USB Port but no updateable ESC.  To update the "
     u"ESC do the following:",
     u"Es wurde eine WAVEPUCK/TUNE-CUBE gefunden, an der jedoch kein "
     u"updatef\u00e4higer Regler angeschlossen wurde. Gehen Sie folgenderma\u00dfen "
     u"vor, um ein Update der Regler Software durchzuf\u00fchren:"},
    {20005,
     u"No WAVEPUCK/TuneCUBE was founf on the USB Port. To update the ESC do the "
     u"following:",
     u"Es wurde keine WAVEPUCK/TUNE-CUBE am USB Port des PCs gefunden. Gehen Sie "
     u"folgenderma\u00dfen vor, um ein Update der WAVEPUCK/TUNE-CUBE Software "
     u"durchzuf\u00fchren:"},
    {20006,
     u"The USB Connection between WAVEPUCK/TuneCUBE and PC was lost. To update the ESC "
     u"do the following:",
     u"Die USB Verbindung zwischen WAVEPUCK/TUNE-CUBE und PC wurde getrennt. Gehen Sie "
     u"folgenderma\u00dfen vor, um ein Update der Regler Software durchzuf\u00fchren:"},
    {20007, u"Communication error", u"Kommunikationsfehler"},
    {20008, u"System has error code 0x%08x-0x%08x", u"Das System meldet Fehlercode 0x%08x-0x%08x"},
    {20009,
     u"The communication with the ESC was interrupted by an error. Please try again. "
     u"If the error occur again, please contact the SALVEXA service",
     u"Die Kommunikation mit dem Regler wurde auf Grund eines Fehlers abgebrochen. "
     u"Bitte versuchen Sie es erneut. Falls der Fehler weiterhin aufgetreten sollte, "
     u"kontaktieren Sie bitte den SALVEXA Service"},
    {20010, u"Error when reading ESC EEPROMs", u"Fehler beim Lesen des Regler EEPROMs"},
    {20011, u"System-Lock of WAVEPUCK/TuneCUBE could not be set. No data writing possible.",
     u"System-Lock der WAVEPUCK/TUNE-CUBE konnte nicht gesetzt werden. Der "
     u"Schreibvorgang konnte nicht durchgef\u00fchrt werden."},
    {20012, u"Writing on Flash memory of ESC not possible. Data writing canceled.",
     u"Schreibzugriff auf den Flash-Speicher des Reglers nicht m\u00f6glich. Der "
     u"Schreibvorgang konnte nicht durchgef\u00fchrt werden."},
    {20013, u"Error during writing on EEPROM. No data writing possible.",
     u"Fehler beim L\u00f6schen der EEPROM Speicherseite. Der Schreibvorgang konnte "
     u"nicht durchgef\u00fchrt werden."},
    {20014, u"The adress for writing new EEPROM data was not found. Data writing is canceled.",
     u"Die Adresse zum Schreiben der neuen EEPROM Werte konnte nicht zugewiesen "
     u"werden. Der Vorgang wird abgebrochen."},
    {20015, u"Error when writing last EEPROM data block. Data writing is canceled.",
     u"Fehler bei der \u00dcbertragung des letzten EEPROM Datenblocks. Der "
     u"Schreibvorgang wurde abgebrochen."},
    {20111,
     u"i) Connect the WAVEPUCK/TUNE-CUBE with a free USB port of the PCs\r\n\r\nii) "
     u"Activate the WAVEPUCK/TuneCUBE by pressing the push button. Hold the push "
     u"button until the red LED is on \r\n\r\niii) Release the push button. The red "
     u"and green LED is flashing, this shows that WAVEPUCK/TuneCUBE are in Bootload "
     u"mode\r\n\r\niv) WAVEPUCK/TuneCUBE will be found by the PC now and the button "
     u"'Update' is activ now. Push 'Update' to start updating the ESC with new firmware",
     u"i) Verbinden Sie die WAVEPUCK/TUNE-CUBE mit einem freien USB Anschluss des "
     u"PCs\r\n\r\nii) Schalten Sie die WAVEPUCK/TUNE-CUBE durch einen Druck auf den "
     u"Taster ein. Halten Sie den Taster dabei solange gedr\u00fcckt, bis die rote LED "
     u"links oberhalb des Tasters leuchtet\r\n\r\niii) Lassen Sie den Laster jetzt "
     u"wieder los. Die rote und gr\u00fcne LED links oberhalb des Tasters blinken nun "
     u"abwechselnd und signalisieren, dass sich die WAVEPUCK/TUNE-CUBE im Bootloader "
     u"Modus befindet\r\n\r\niv) Die WAVEPUCK/TUNE-CUBE sollte jetzt vom PC gefunden "
     u"und der Button 'Update' aktiviert werden. Klicken Sie auf 'Update', um den "
     u"Update-Vorgang zu starten und die neue Firmware zu \u00fcbertragen"},
    {20112, u"The configuration parameters has been transfered to the ESC successfully",
     u"Die Konfigurations-Parameter wurden erfolgreich zum Regler \u00fcbertragen!"},
    {20113, u"Invalid data", u"Ung\u00fcltige Eingabe"},
    {20114,
     u"This pole count is invalid. The pole count must between 2 and 32 and must be "
     u"even.",
     u"Die eingegebene Motor-Polzahl ist nicht zul\u00e4ssig. Die Anzahl der Pole muss "
     u"zwischen 2 und 32 liegen und gerade sein."},
};

// The name generator makes the id the test's suffix, for example
// EveryId/StringTexts.AreTheProgramsOwnInBothLanguages/20111, so a failure names its text.
// Suffixes must be unique, and they are because no id repeats in kEveryText. The later
// instantiations have no generator, so they get numeric suffixes 0, 1, 2 in the order their cases
// are listed.
INSTANTIATE_TEST_SUITE_P(EveryId, StringTexts, ::testing::ValuesIn(kEveryText),
                         [](const auto& info) { return std::to_string(info.param.id); });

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
                 u"the length must be 80 or 92 bytes. Nothing was written; the ESC keeps its "
                 u"settings.",
                 u"Der Parameterblock hat eine L\u00e4nge von %u Bytes und kann nicht zum Regler "
                 u"\u00fcbertragen werden: Die L\u00e4nge muss 80 oder 92 Bytes betragen. Es wurde "
                 u"nichts geschrieben; der Regler beh\u00e4lt seine Einstellungen."}));

// Texts of the hardening: an adapter in use by another Trimwerk, a trace that cannot be written,
// a demonstration state that cannot be saved.
INSTANTIATE_TEST_SUITE_P(
    HardeningAdditions, StringTexts,
    ::testing::Values(
        TextCase{20210,
                 u"The adapter at %s is in use by another Trimwerk. Close the other Trimwerk, then "
                 u"unplug and re-plug the adapter.",
                 u"Der Adapter an %s wird von einem anderen Trimwerk verwendet. Schlie\u00dfen "
                 u"Sie das andere Trimwerk und stecken Sie den Adapter danach neu ein."},
        TextCase{20211,
                 u"The trace file %s cannot be written (%s). The trace stops here; the program "
                 u"goes on.",
                 u"Die Trace-Datei %s kann nicht geschrieben werden (%s). Die Aufzeichnung endet "
                 u"hier; das Programm arbeitet weiter."},
        TextCase{20212,
                 u"The settings were not kept: the demonstration state file could not be saved, "
                 u"so the simulated ESC does not hold them for the next start:",
                 u"Die Einstellungen wurden nicht \u00fcbernommen: Die Zustandsdatei der "
                 u"Demonstration konnte nicht gesichert werden, daher enth\u00e4lt der simulierte "
                 u"Regler sie beim n\u00e4chsten Start nicht:"}));

// Texts of the shared device set-up: the trace's refusals, the state file's lock, and standard
// output that cannot be written.
INSTANTIATE_TEST_SUITE_P(
    DeviceSetUp, StringTexts,
    ::testing::Values(
        TextCase{20220, u"cannot write the trace file %s: %s",
                 u"die Trace-Datei %s kann nicht geschrieben werden: %s"},
        TextCase{20221, u"it has an empty name", u"sie hat einen leeren Namen"},
        TextCase{20222,
                 u"it is the demonstration state file (--demo-state), which the trace would "
                 u"overwrite",
                 u"sie ist die Zustandsdatei der Demonstration (--demo-state), die die "
                 u"Aufzeichnung \u00fcberschreiben w\u00fcrde"},
        TextCase{20223, u"this run reads or writes it, and the trace would overwrite it",
                 u"dieser Lauf liest oder schreibt sie, und die Aufzeichnung w\u00fcrde sie "
                 u"\u00fcberschreiben"},
        TextCase{20224,
                 u"it is the backup folder or lies in it, where the trace could overwrite a backup",
                 u"sie ist der Sicherungsordner oder liegt darin, wo die Aufzeichnung eine "
                 u"Sicherung \u00fcberschreiben k\u00f6nnte"},
        TextCase{20225, u"it is a symbolic link; name the file itself",
                 u"sie ist ein symbolischer Link; geben Sie die Datei selbst an"},
        TextCase{20226, u"it is not a regular file or a terminal",
                 u"sie ist weder eine gew\u00f6hnliche Datei noch ein Terminal"},
        TextCase{20227,
                 u"The demonstration state file %s is in use by another Trimwerk. Close the other "
                 u"Trimwerk first.",
                 u"Die Zustandsdatei der Demonstration %s wird von einem anderen Trimwerk "
                 u"verwendet. Schlie\u00dfen Sie zuerst das andere Trimwerk."},
        TextCase{20228,
                 u"The demonstration state file %s cannot be locked (%s). It is not used: another "
                 u"Trimwerk could overwrite what this one stores.",
                 u"Die Zustandsdatei der Demonstration %s kann nicht gesperrt werden (%s). Sie "
                 u"wird nicht verwendet: Ein anderes Trimwerk k\u00f6nnte \u00fcberschreiben, "
                 u"was dieses speichert."},
        TextCase{21072, u"Standard output could not be written; the output is incomplete.",
                 u"Die Standardausgabe konnte nicht geschrieben werden; die Ausgabe ist "
                 u"unvollst\u00e4ndig."}));

// The instruction text is checked by its parts: paragraphs joined by CR LF CR LF, which a
// multi-line text control shows as blank lines.
TEST(StringTable, InstructionsAreParagraphsSeparatedByBlankLines) {
  // Looked up by enumerator, while the table test above uses bare numbers; both reach the same
  // instruction text that begins with "i) Connect".
  const std::u16string text = StringTable(Language::English).load(TextId::ConnectAdapterSteps);
  // rfind with start position 0 can only match at offset 0, so this is a starts-with check that
  // also pins the first separator before "ii)".
  EXPECT_EQ(
      text.rfind(u"i) Connect the WAVEPUCK/TUNE-CUBE with a free USB port of the PCs\r\n\r\nii) ",
                 0),
      0u);
  // The space before the CR LF belongs to the text and must stay, since the search includes it.
  EXPECT_NE(text.find(u"until the red LED is on \r\n\r\niii) Release"), std::u16string::npos);
  // The last paragraph has no trailing line break.
  EXPECT_TRUE(text.ends_with(u"start updating the ESC with new firmware"));
}

// Unknown ids give an empty string instead of an error, in both languages.
TEST(StringTable, UnknownIdGivesEmptyText) {
  // Each id sits at an edge: 0 and 65535 are the ends of the uint16_t range, 199 is just below the
  // first id, 206, 212 and 15006 are gaps inside a run, 20016 follows the run ending at 20015, and
  // 20110 precedes 20111.
  for (std::uint16_t id : {0, 199, 206, 212, 15006, 20016, 20110, 65535}) {
    // Streaming the id into the failure message prints it as a number, which tells which of the
    // eight ids failed.
    EXPECT_EQ(StringTable(Language::English).load(TextId{id}), u"") << id;
    EXPECT_EQ(StringTable(Language::German).load(TextId{id}), u"") << id;
  }
}

// The second argument of load is a buffer size in UTF-16 units, terminator included, so at most
// size minus one units of text come back.
TEST(StringTable, TextIsCutToTheBuffer) {
  const StringTable table(Language::English);
  EXPECT_EQ(table.load(TextId::StoreAdjustments, 6), u"Store");  // five units and the terminator
  // A size of 1 leaves room for the terminator only, so the result is empty.
  EXPECT_EQ(table.load(TextId::StoreAdjustments, 1), u"");
  // A size of 0 gives empty text instead of an underflow or a failure.
  EXPECT_EQ(table.load(TextId::StoreAdjustments, 0), u"");
  // "Store adjustments" has 17 units, so this shows that kLabelBufferUnits is at least 18 and a
  // label of that length is not cut.
  EXPECT_EQ(table.load(TextId::StoreAdjustments, kLabelBufferUnits), u"Store adjustments");
}

// Only the language part of a locale name counts.
TEST(StringTable, LanguageFollowsTheLocaleName) {
  // German when the name begins with "de" in any letter case ("DE_de") and ends there or goes on
  // with '_', '-' or '.'.
  for (const char* name : {"de", "de_DE.UTF-8", "de_AT", "de-CH", "DE_de", "de.UTF-8"})
    EXPECT_EQ(languageForLocaleName(name), Language::German) << name;
  // English is the fallback for an empty name, C and POSIX, other languages, and codes that only
  // share letters with "de": "d" is too short, "den" too long, and in "dsb_DE" the country part DE
  // does not count.
  for (const char* name : {"", "C", "POSIX", "en_US.UTF-8", "fr_FR", "dsb_DE", "d", "den"})
    EXPECT_EQ(languageForLocaleName(name), Language::English) << name;
}

}  // namespace
}  // namespace trimwerk::res
