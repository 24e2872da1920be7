/*
 * Maps each TextId to an English and a German text and hands out the one that fits a language. The
 * texts sit in a compile-time table of rows sorted by id. lookupString finds a row by binary
 * search and returns a view of one of its two columns. StringTable::load does that lookup with the
 * table's own language_ and copies the result, cut to a caller-given buffer size.
 * languageForLocaleName turns a locale name such as "de_DE.UTF-8" into the Language that picks the
 * column. A static_assert checks the table's order, so a row put out of place stops the build
 * instead of making lookups miss.
 */
#include "res/string_table.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace trimwerk::res {
namespace {

// One row of the table: an id and its text in each language. Both views point at string literals,
// which have static storage duration, so any view that lookupString hands out stays valid for the
// whole run and needs no owner. Entry is a literal type, so kEntries can be constexpr and is
// constant-initialized. The table is therefore ready before any dynamic initializer in another
// file could call lookupString. Entry and the table sit in an unnamed namespace, so only the
// functions below reach them.
struct Entry {
  // The search key. Rows are ordered by the built-in < of the scoped enum, which compares
  // underlying values, so the order is that of the enumerators' values in TextId, not of their
  // names or of the texts. A new row goes where its id's value puts it. If the value falls out of
  // order, the static_assert below stops the build.
  TextId id;
  // Also the fallback column: lookupString returns it for every language other than German. A text
  // may carry printf-style slots (%s, %u, %08x) that callers fill, and \r\n line breaks inside it.
  // Such a slot must survive any edit of the text, or the caller's arguments no longer line up.
  std::u16string_view english;
  // Chosen only for Language::German. Where a text has slots, the German wording may move words
  // around but keeps the slots in the English order, so one argument list serves both languages.
  // CannotWrite shows this: "Cannot write %s: %s" and "%s kann nicht geschrieben werden: %s" both
  // take the file first and the reason second. The umlauts and ß used here are single UTF-16 code
  // units, which matters for how StringTable::load counts them when it cuts a text.
  std::u16string_view german;
};

// Sorted by id. The texts are the program's own, misspellings included: they are what users and
// the documentation know.
constexpr Entry kEntries[] = {
    {TextId::BecVoltage, u"BEC voltage", u"BEC-Spannung"},
    {TextId::ReverseRotation, u"Reverserotation", u"Drehrichtungsumkehr"},
    {TextId::ForwardReverse, u"Forward/Reverse", u"Vorwärts/Rückwärts"},
    {TextId::UnderVoltageBehaviour, u"Under voltage behavior", u"Unterspannungsabschaltung"},
    {TextId::AutoTiming, u"Auto timing", u"Auto-Timing"},
    {TextId::FixTiming, u"Fix timing", u"Fix-Timing"},
    {TextId::CutoffVoltagePerCell, u"Cut off voltage / cell", u"Abschaltspannung/Zelle"},
    {TextId::CapacityLimit, u"Capacity limit", u"Kapazitätslimit"},
    {TextId::GovernorType, u"Type of governor", u"Drehzahlregler Typ"},
    {TextId::SpoolUpTime, u"Spool up time", u"Hochlaufzeit"},
    {TextId::PPart, u"P part", u"P-Anteil"},
    {TextId::BrakeType, u"Type of brake", u"Bremse-Typ"},
    {TextId::PoleCount, u"Pole count", u"Polzahl"},
    {TextId::GearRatio, u"Gear ratio", u"Übersetzung"},
    {TextId::BatteryCutoff, u"Battery cut off", u"Akku Unterspannung"},
    {TextId::CapacityWarning, u"Capacity limit", u"Kapazitäts-Limit"},
    {TextId::MaxMotorCurrent, u"Max motor current", u"Max. Motorstrom"},
    {TextId::MaxBecCurrent, u"Max BEC current", u"Max. BEC Strom"},
    {TextId::MaxFetTemperature, u"Max FET temperature", u"Max. FET Temperatur"},
    {TextId::MaxBecTemperature, u"Max. BEC temperature", u"Max. BEC Temperatur"},
    {TextId::EscBootloader, u"ESC bootloader", u"Regler-Bootloader"},
    {TextId::Esc, u"ESC", u"Regler"},
    {TextId::GeneralGroup, u"General", u"Allgemein"},
    {TextId::LoadDefaults, u"Load defaults", u"Modell Defaults laden"},
    {TextId::BatteryGroup, u"Battery", u"Akku"},
    {TextId::BatteryType, u"Type of battery", u"Akkutyp"},
    {TextId::GovernorGroup, u"Governor", u"Drehzahlregelung"},
    {TextId::Off, u"Off", u"Aus"},
    {TextId::MotorGroup, u"Motor", u"Motor"},
    {TextId::SwitchingBrake, u"Switching Brake", u"Schaltbremse"},
    {TextId::ProportionalBrake, u"Proportional", u"Proportional"},
    {TextId::SoftStart, u"Soft start", u"Sanftanlauf"},
    {TextId::WarningsGroup, u"Warnings", u"Warnungen"},
    {TextId::StoreAdjustments, u"Store adjustments", u"Einstellungen speichern"},
    {TextId::Timing, u"Timing", u"Timing"},
    {TextId::On, u"On", u"Ein"},
    {TextId::BlockLength, u"Block length", u"Blocklänge"},
    {TextId::BlockVersion, u"Block version", u"Blockversion"},
    {TextId::OtherOptionBits, u"Other option bits", u"Weitere Optionsbits"},
    {TextId::Checksum, u"Checksum", u"Prüfsumme"},
    {TextId::LoadModelDefaultsCaption, u"Load Model Defaults", u"Modelldefaults laden"},
    {TextId::ModelType, u"Model Type", u"Modelltyp"},
    {TextId::SailPlane, u"Sail plane", u"Segelflugzeug"},
    {TextId::SportsPlane, u"Sports plane", u"Motorflugzeug"},
    {TextId::Helicopter, u"Helicopter", u"Helikopter"},
    {TextId::RcCar, u"RC Car", u"RC Car"},
    {TextId::LoadDefaultsInstruction,
     u"For loading defaulds please select model type. Then press OK. Please consider that all "
     u"made programming options are lost by this action.The stored stick ways are kept.",
     u"Wählen Sie zum Laden von Defaultwerten den Modelltyp aus und bestätigen mit OK. "
     u"Bitte beachten Sie, dass dadurch alle bisher gemachten Einstellungen verloren gehen. Nur "
     u"die zuvor im Regler programmierte Knüppelwege bleiben erhalten!"},
    {TextId::DialogCancel, u"Cancel", u"Abbrechen"},
    {TextId::DialogOk, u"OK", u"OK"},
    {TextId::SystemError, u"System error", u"Systemfehler"},
    {TextId::ApplicationError, u"Application error", u"Anwendungsfehler"},
    {TextId::DeviceWatchFailed,
     u"Error on registration of Windows device message handler. New device could not be deteced on "
     u"USB port.Program is closed.",
     u"Fehler beim Registrieren des Windows Geräte-Meldungshandlers. Neue Geräte am USB Port "
     u"können nicht erkannt werden. Das Programm wird geschlossen."},
    {TextId::AdapterInWrongMode,
     u"A WAVEPUCK/TuneCUBE has found on USB Port which is in wrong mode. To program the ESC do the "
     u"following:",
     u"Es wurde eine WAVEPUCK/TUNE-CUBE am USB Port des PCs gefunden, die sich jedoch im falschen "
     u"Modus befindet. Gehen Sie folgendermaßen vor, um die Programmierung des Reglers "
     u"durchzuführen:"},
    {TextId::NoUpdateableEsc,
     u"A WAVEPUCK/TuneCUBE has found on USB Port but no updateable ESC.  To update the ESC do the "
     u"following:",
     u"Es wurde eine WAVEPUCK/TUNE-CUBE gefunden, an der jedoch kein updatefähiger Regler "
     u"angeschlossen wurde. Gehen Sie folgendermaßen vor, um ein Update der Regler Software "
     u"durchzuführen:"},
    {TextId::NoAdapterFound,
     u"No WAVEPUCK/TuneCUBE was founf on the USB Port. To update the ESC do the following:",
     u"Es wurde keine WAVEPUCK/TUNE-CUBE am USB Port des PCs gefunden. Gehen Sie folgendermaßen "
     u"vor, um ein Update der WAVEPUCK/TUNE-CUBE Software durchzuführen:"},
    {TextId::AdapterConnectionLost,
     u"The USB Connection between WAVEPUCK/TuneCUBE and PC was lost. To update the ESC do the "
     u"following:",
     u"Die USB Verbindung zwischen WAVEPUCK/TUNE-CUBE und PC wurde getrennt. Gehen Sie "
     u"folgendermaßen vor, um ein Update der Regler Software durchzuführen:"},
    {TextId::CommunicationError, u"Communication error", u"Kommunikationsfehler"},
    {TextId::SystemErrorCode, u"System has error code 0x%08x-0x%08x",
     u"Das System meldet Fehlercode 0x%08x-0x%08x"},
    {TextId::CommunicationInterrupted,
     u"The communication with the ESC was interrupted by an error. Please try again. If the error "
     u"occur again, please contact the SALVEXA service",
     u"Die Kommunikation mit dem Regler wurde auf Grund eines Fehlers abgebrochen. Bitte versuchen "
     u"Sie es erneut. Falls der Fehler weiterhin aufgetreten sollte, kontaktieren Sie bitte den "
     u"SALVEXA Service"},
    {TextId::EepromReadFailed, u"Error when reading ESC EEPROMs",
     u"Fehler beim Lesen des Regler EEPROMs"},
    {TextId::SystemLockFailed,
     u"System-Lock of WAVEPUCK/TuneCUBE could not be set. No data writing possible.",
     u"System-Lock der WAVEPUCK/TUNE-CUBE konnte nicht gesetzt werden. Der Schreibvorgang konnte "
     u"nicht durchgeführt werden."},
    {TextId::FlashWriteFailed,
     u"Writing on Flash memory of ESC not possible. Data writing canceled.",
     u"Schreibzugriff auf den Flash-Speicher des Reglers nicht möglich. Der Schreibvorgang konnte "
     u"nicht durchgeführt werden."},
    {TextId::EepromEraseFailed, u"Error during writing on EEPROM. No data writing possible.",
     u"Fehler beim Löschen der EEPROM Speicherseite. Der Schreibvorgang konnte nicht durchgeführt "
     u"werden."},
    {TextId::WriteAddressNotFound,
     u"The adress for writing new EEPROM data was not found. Data writing is canceled.",
     u"Die Adresse zum Schreiben der neuen EEPROM Werte konnte nicht zugewiesen werden. Der "
     u"Vorgang wird abgebrochen."},
    {TextId::LastBlockWriteFailed,
     u"Error when writing last EEPROM data block. Data writing is canceled.",
     u"Fehler bei der Übertragung des letzten EEPROM Datenblocks. Der Schreibvorgang wurde "
     u"abgebrochen."},
    {TextId::ConnectAdapterSteps,
     u"i) Connect the WAVEPUCK/TUNE-CUBE with a free USB port of the PCs\r\n\r\nii) Activate the "
     u"WAVEPUCK/TuneCUBE by pressing the push button. Hold the push button until the red LED is on "
     u"\r\n\r\niii) Release the push button. The red and green LED is flashing, this shows that "
     u"WAVEPUCK/TuneCUBE are in Bootload mode\r\n\r\niv) WAVEPUCK/TuneCUBE will be found by the PC "
     u"now and the button 'Update' is activ now. Push 'Update' to start updating the ESC with new "
     u"firmware",
     u"i) Verbinden Sie die WAVEPUCK/TUNE-CUBE mit einem freien USB Anschluss des PCs\r\n\r\nii) "
     u"Schalten Sie die WAVEPUCK/TUNE-CUBE durch einen Druck auf den Taster ein. Halten Sie den "
     u"Taster dabei solange gedrückt, bis die rote LED links oberhalb des Tasters "
     u"leuchtet\r\n\r\niii) Lassen Sie den Laster jetzt wieder los. Die rote und grüne LED links "
     u"oberhalb des Tasters blinken nun abwechselnd und signalisieren, dass sich die "
     u"WAVEPUCK/TUNE-CUBE im Bootloader Modus befindet\r\n\r\niv) Die WAVEPUCK/TUNE-CUBE sollte "
     u"jetzt vom PC gefunden und der Button 'Update' aktiviert werden. Klicken Sie auf 'Update', "
     u"um den Update-Vorgang zu starten und die neue Firmware zu übertragen"},
    {TextId::StoreSucceeded,
     u"The configuration parameters has been transfered to the ESC successfully",
     u"Die Konfigurations-Parameter wurden erfolgreich zum Regler übertragen!"},
    {TextId::InvalidData, u"Invalid data", u"Ungültige Eingabe"},
    {TextId::InvalidPoleCount,
     u"This pole count is invalid. The pole count must between 2 and 32 and must be even.",
     u"Die eingegebene Motor-Polzahl ist nicht zulässig. Die Anzahl der Pole muss zwischen 2 und "
     u"32 liegen und gerade sein."},
    {TextId::AdapterNotPermitted,
     u"The adapter at %s is present, but this user may not open it: install the udev rule (see the "
     u"README), then unplug and re-plug the adapter.",
     u"Der Adapter an %s ist vorhanden, darf von diesem Benutzer aber nicht geöffnet werden: "
     u"Installieren Sie die udev-Regel (siehe README) und stecken Sie den Adapter danach neu ein."},
    {TextId::BlockLengthImpossible,
     u"The ESC reports a parameter block of %u bytes, which is not possible (4 to 92 bytes).",
     u"Der Regler meldet einen Parameterblock von %u Bytes, was nicht möglich ist (4 bis 92 "
     u"Bytes)."},
    {TextId::BlockLengthNotWritable,
     u"The parameter block has a length of %u bytes and cannot be written to the ESC: the length "
     u"must be 80 or 92 bytes. Nothing was written; the ESC keeps its settings.",
     u"Der Parameterblock hat eine Länge von %u Bytes und kann nicht zum Regler übertragen werden: "
     u"Die Länge muss 80 oder 92 Bytes betragen. Es wurde nichts geschrieben; der Regler behält "
     u"seine Einstellungen."},
    {TextId::AdapterInUse,
     u"The adapter at %s is in use by another Trimwerk. Close the other Trimwerk, then unplug and "
     u"re-plug the adapter.",
     u"Der Adapter an %s wird von einem anderen Trimwerk verwendet. Schließen Sie das andere "
     u"Trimwerk und stecken Sie den Adapter danach neu ein."},
    {TextId::TraceStopped,
     u"The trace file %s cannot be written (%s). The trace stops here; the program goes on.",
     u"Die Trace-Datei %s kann nicht geschrieben werden (%s). Die Aufzeichnung endet hier; das "
     u"Programm arbeitet weiter."},
    {TextId::DemoStateNotSaved,
     u"The settings were not kept: the demonstration state file could not be saved, so the "
     u"simulated ESC does not hold them for the next start:",
     u"Die Einstellungen wurden nicht übernommen: Die Zustandsdatei der Demonstration konnte "
     u"nicht gesichert werden, daher enthält der simulierte Regler sie beim nächsten Start nicht:"},
    {TextId::TraceRefused, u"cannot write the trace file %s: %s",
     u"die Trace-Datei %s kann nicht geschrieben werden: %s"},
    {TextId::TraceNameEmpty, u"it has an empty name", u"sie hat einen leeren Namen"},
    {TextId::TraceIsDemoState,
     u"it is the demonstration state file (--demo-state), which the trace would overwrite",
     u"sie ist die Zustandsdatei der Demonstration (--demo-state), die die Aufzeichnung "
     u"überschreiben würde"},
    {TextId::TraceIsFileOfThisRun, u"this run reads or writes it, and the trace would overwrite it",
     u"dieser Lauf liest oder schreibt sie, und die Aufzeichnung würde sie überschreiben"},
    {TextId::TraceInBackupFolder,
     u"it is the backup folder or lies in it, where the trace could overwrite a backup",
     u"sie ist der Sicherungsordner oder liegt darin, wo die Aufzeichnung eine Sicherung "
     u"überschreiben könnte"},
    {TextId::TraceIsSymbolicLink, u"it is a symbolic link; name the file itself",
     u"sie ist ein symbolischer Link; geben Sie die Datei selbst an"},
    {TextId::TraceNotRegularFile, u"it is not a regular file or a terminal",
     u"sie ist weder eine gewöhnliche Datei noch ein Terminal"},
    {TextId::DemoStateInUse,
     u"The demonstration state file %s is in use by another Trimwerk. Close the other Trimwerk "
     u"first.",
     u"Die Zustandsdatei der Demonstration %s wird von einem anderen Trimwerk verwendet. "
     u"Schließen Sie zuerst das andere Trimwerk."},
    {TextId::DemoStateNotLockable,
     u"The demonstration state file %s cannot be locked (%s). It is not used: another Trimwerk "
     u"could overwrite what this one stores.",
     u"Die Zustandsdatei der Demonstration %s kann nicht gesperrt werden (%s). Sie wird nicht "
     u"verwendet: Ein anderes Trimwerk könnte überschreiben, was dieses speichert."},
    {TextId::EscSettingsCaption, u"ESC settings", u"Reglereinstellungen"},
    {TextId::BlockLengthInvalid,
     u"The ESC holds no valid settings: its settings page announces a block of %u bytes (80 or 92 "
     u"are possible). It may have been erased by a write that did not finish.",
     u"Der Regler enthält keine gültigen Einstellungen: Seine Einstellungsseite meldet einen Block "
     u"von %u Bytes (möglich sind 80 oder 92). Ein nicht beendeter Schreibvorgang kann sie "
     u"gelöscht "
     u"haben."},
    {TextId::ChecksumMismatch,
     u"The ESC's settings are damaged: the checksum of the block does not match its contents.",
     u"Die Einstellungen des Reglers sind beschädigt: Die Prüfsumme des Blocks passt nicht zu "
     u"seinem Inhalt."},
    {TextId::ChooseWayBack,
     u"Choose how to give the ESC valid settings again. Until then they cannot be stored.",
     u"Wählen Sie, wie der Regler wieder gültige Einstellungen erhält. Bis dahin können sie nicht "
     u"gespeichert werden."},
    {TextId::RestoreNewestBackup, u"Restore the newest backup",
     u"Neueste Sicherung wiederherstellen"},
    {TextId::KeepValuesAsRead, u"Keep the values as read", u"Gelesene Werte behalten"},
    {TextId::NotNow, u"Not now", u"Jetzt nicht"},
    {TextId::KeepOrTakeQuestion,
     u"The window holds changes that were not stored in the ESC. The ESC just read is of the same "
     u"type. Keep your changes in the window, or take the settings the ESC holds?",
     u"Das Fenster enthält Änderungen, die nicht im Regler gespeichert wurden. Der eben gelesene "
     u"Regler ist vom selben Typ. Wollen Sie Ihre Änderungen im Fenster behalten oder die "
     u"Einstellungen des Reglers übernehmen?"},
    {TextId::KeepMyChanges, u"Keep my changes", u"Meine Änderungen behalten"},
    {TextId::TakeEscSettings, u"Take the ESC's settings", u"Einstellungen des Reglers übernehmen"},
    {TextId::OtherTypeChangesSaved,
     u"The window held changes for another ESC type that were not stored. They were saved to %s. "
     u"The window now shows the settings of the ESC just read.",
     u"Das Fenster enthielt nicht gespeicherte Änderungen für einen anderen Reglertyp. Sie wurden "
     u"in %s gesichert. Das Fenster zeigt jetzt die Einstellungen des eben gelesenen Reglers."},
    {TextId::UnstoredChangesKept,
     u"The changes in the window that were not stored are kept: they can be stored in the ESC now.",
     u"Die nicht gespeicherten Änderungen im Fenster bleiben erhalten: Sie können jetzt im Regler "
     u"gespeichert werden."},
    {TextId::BackupFailedNothingWritten,
     u"The ESC's settings could not be backed up, so nothing was written to the ESC.\r\n%s",
     u"Die Einstellungen des Reglers konnten nicht gesichert werden; deshalb wurde nichts in den "
     u"Regler geschrieben.\r\n%s"},
    {TextId::ReadBackDiffers, u"The ESC holds other settings than were written to it:",
     u"Der Regler enthält andere Einstellungen als die geschriebenen:"},
    {TextId::ValuesStillInWindowWithBackup,
     u"Your values are still in the window: store them again. The ESC's settings from before the "
     u"write are in %s.",
     u"Ihre Werte sind weiterhin im Fenster: Speichern Sie sie erneut. Die Einstellungen des "
     u"Reglers von vor dem Schreiben sind in %s gesichert."},
    {TextId::ValuesStillInWindow, u"Your values are still in the window: store them again.",
     u"Ihre Werte sind weiterhin im Fenster: Speichern Sie sie erneut."},
    {TextId::NoBackupFolder,
     u"No folder for backups was found: set XDG_DATA_HOME or HOME, or give --backup-dir.",
     u"Es wurde kein Ordner für Sicherungen gefunden: Setzen Sie XDG_DATA_HOME oder HOME oder "
     u"geben Sie --backup-dir an."},
    {TextId::WrittenReadBackLine, u"%s: written %s, read back %s",
     u"%s: geschrieben %s, zurückgelesen %s"},
    {TextId::WindowHoldsNoValidSettings,
     u"The window holds no valid settings for this ESC, so nothing was written. Restore a backup "
     u"or load defaults first.",
     u"Das Fenster enthält keine gültigen Einstellungen für diesen Regler; deshalb wurde nichts "
     u"geschrieben. Stellen Sie zuerst eine Sicherung wieder her oder laden Sie Defaults."},
    {TextId::NewestBackupIs, u"The newest backup of this ESC type is %s, saved %s.",
     u"Die neueste Sicherung dieses Reglertyps ist %s, gespeichert %s."},
    {TextId::BackupBeforeFailedWriteIs,
     u"The ESC's settings from before the write that failed are in the backup %s, saved %s.",
     u"Die Einstellungen des Reglers von vor dem fehlgeschlagenen Schreiben liegen in der "
     u"Sicherung %s, gespeichert %s."},
    {TextId::BackupDiffersIn, u"It differs from the window in:", u"Sie weicht vom Fenster ab bei:"},
    {TextId::WindowBackupLine, u"%s: window %s, backup %s", u"%s: Fenster %s, Sicherung %s"},
    {TextId::BackupHoldsWindowValues, u"It holds the window's values.",
     u"Sie enthält die Werte des Fensters."},
    {TextId::NoWindowSettingsToCompare,
     u"The window holds no settings of this ESC type to compare it with.",
     u"Das Fenster enthält keine Einstellungen dieses Reglertyps, mit denen sie sich vergleichen "
     u"ließe."},
    {TextId::RestoreBackupBeforeFailedWrite, u"Restore the backup from before the failed write",
     u"Sicherung von vor dem Fehlschlag wiederherstellen"},
    {TextId::ValuesStillInWindowOrTakeBackup,
     u"Your values are still in the window: store them again, or take the ESC's settings from "
     u"before the write back into the window (your values are then saved to a file).",
     u"Ihre Werte sind weiterhin im Fenster: Speichern Sie sie erneut, oder holen Sie die "
     u"Einstellungen des Reglers von vor dem Schreiben ins Fenster zurück (Ihre Werte werden dann "
     u"in einer Datei gesichert)."},
    {TextId::ValuesSavedWindowShowsBackup,
     u"Your values were saved to %s. The window now shows the backup %s: store it to write it to "
     u"the ESC.",
     u"Ihre Werte wurden in %s gesichert. Das Fenster zeigt jetzt die Sicherung %s: Speichern Sie "
     u"sie, um sie in den Regler zu schreiben."},
    {TextId::OtherTypeChangesSavedShort,
     u"The window held changes for another ESC type that were not stored. They were saved to %s.",
     u"Das Fenster enthielt nicht gespeicherte Änderungen für einen anderen Reglertyp. Sie wurden "
     u"in %s gesichert."},
    {TextId::WindowValuesNotSaved,
     u"The window's values could not be saved to a file, so the window keeps them and nothing was "
     u"replaced.\r\n%s",
     u"Die Werte des Fensters konnten nicht in einer Datei gesichert werden; deshalb behält das "
     u"Fenster sie, und nichts wurde ersetzt.\r\n%s"},
    // Both programs: a settings file with values outside the family's ranges, and the last resort
    // when an error nobody expected stops a program.
    {TextId::OutOfRangeHeading, u"%s holds values that this ESC family does not allow:",
     u"%s enthält Werte, die diese Reglerfamilie nicht zulässt:"},
    {TextId::OutOfRangeLine, u"%s: %s (allowed: %s)", u"%s: %s (zulässig: %s)"},
    {TextId::InternalError,
     u"%s stopped on an internal error: %s\r\nWhat the ESC holds now is not known: read its "
     u"settings again before going on.",
     u"%s wurde durch einen internen Fehler beendet: %s\r\nWas der Regler jetzt enthält, ist "
     u"nicht bekannt: Lesen Sie seine Einstellungen erneut, bevor Sie weitermachen."},
    // Both programs on Windows: no backup folder, where the user's local application data folder
    // names it (20316 and 21022 on Linux).
    {TextId::NoFolderBackupsFound,
     u"No folder for backups was found: Windows names no local application data folder for this "
     u"user. Give --backup-dir.",
     u"Es wurde kein Ordner für Sicherungen gefunden: Windows nennt für diesen Benutzer keinen "
     u"lokalen Anwendungsdatenordner. Geben Sie --backup-dir an."},
    // trimwerk-cli: its messages on standard error and the words of what it prints.
    {TextId::NothingWritten, u"Nothing was written to the ESC.",
     u"Es wurde nichts zum Regler geschrieben."},
    {TextId::UnknownSetting, u"Unknown setting '%s'. 'trimwerk-cli show --all' lists the keys.",
     u"Unbekannte Einstellung '%s'. 'trimwerk-cli show --all' listet die Schlüssel auf."},
    {TextId::NotKeyValue, u"'%s' is not KEY=VALUE.", u"'%s' hat nicht die Form SCHLÜSSEL=WERT."},
    {TextId::SettingNotInFamily, u"%s: this ESC family does not have this setting.",
     u"%s: Diese Reglerfamilie hat diese Einstellung nicht."},
    {TextId::SettingNeedsExtendedBlock, u"%s: only the 92-byte settings block holds this setting.",
     u"%s: Nur der 92-Byte-Einstellungsblock enthält diese Einstellung."},
    {TextId::SettingCarriedOnly, u"%s: this value is only carried along and cannot be set.",
     u"%s: Dieser Wert wird nur mitgeführt und kann nicht gesetzt werden."},
    {TextId::ValueNotAllowed, u"%s: '%s' is not allowed. Allowed: %s",
     u"%s: '%s' ist nicht zulässig. Zulässig: %s"},
    {TextId::FileCannotBeUsed, u"%s cannot be used: %s", u"%s kann nicht verwendet werden: %s"},
    {TextId::FileForOtherEscBlock,
     u"%s holds the settings of a %s %u with a %u-byte block; the connected ESC is a %s %u with a "
     u"%u-byte block.",
     u"%s enthält die Einstellungen eines %s %u mit %u-Byte-Block; angeschlossen ist ein %s %u "
     u"mit %u-Byte-Block."},
    {TextId::ChangesToStore, u"Changes to store in the ESC:",
     u"Änderungen, die im Regler gespeichert werden:"},
    {TextId::DryRun, u"Dry run: nothing was sent to the ESC.",
     u"Probelauf: Es wurde nichts zum Regler gesendet."},
    {TextId::AlreadyHeld, u"The ESC already holds these settings; nothing was written.",
     u"Der Regler enthält diese Einstellungen bereits; es wurde nichts geschrieben."},
    {TextId::WriteFailedRestoreBackup,
     u"The write failed. The ESC may now hold an erased settings page. Its settings from before "
     u"the write are in the backup %s; this writes them back:\r\n  trimwerk-cli restore %s",
     u"Das Schreiben ist fehlgeschlagen. Der Regler hat jetzt möglicherweise eine gelöschte "
     u"Einstellungsseite. Seine Einstellungen von vor dem Schreiben liegen in der Sicherung %s; "
     u"so werden sie zurückgeschrieben:\r\n  trimwerk-cli restore %s"},
    {TextId::ReadBackDiffersRestoreBackup,
     u"The settings read back from the ESC differ from those written. Its settings from before "
     u"the write are in the backup %s; this writes them back:\r\n  trimwerk-cli restore %s",
     u"Die aus dem Regler zurückgelesenen Einstellungen weichen von den geschriebenen ab. Seine "
     u"Einstellungen von vor dem Schreiben liegen in der Sicherung %s; so werden sie "
     u"zurückgeschrieben:\r\n  trimwerk-cli restore %s"},
    {TextId::SavedTo, u"Saved to %s.", u"Gespeichert in %s."},
    {TextId::CannotWrite, u"Cannot write %s: %s", u"%s kann nicht geschrieben werden: %s"},
    {TextId::NoBackupsIn, u"No backups in %s.", u"Keine Sicherungen in %s."},
    {TextId::NoBackupOfTypeIn, u"No backup of this ESC type in %s.",
     u"Keine Sicherung dieses Reglertyps in %s."},
    {TextId::FilesOfDifferentTypes,
     u"The two files hold the settings of different ESC types (%s and %s).",
     u"Die beiden Dateien enthalten Einstellungen verschiedener Reglertypen (%s und %s)."},
    {TextId::CliNoDifferences, u"No differences.", u"Keine Unterschiede."},
    {TextId::FamilyHasNoDefaults, u"The ESC's family has no defaults.",
     u"Für die Reglerfamilie gibt es keine Defaultwerte."},
    {TextId::Transfer, u"Transfer", u"Übertragung"},
    {TextId::CliNoBackupFolder, u"No backup folder: set --backup-dir, XDG_DATA_HOME or HOME.",
     u"Kein Sicherungsordner: Geben Sie --backup-dir, XDG_DATA_HOME oder HOME an."},
    {TextId::FileForOtherEsc, u"%s holds the settings of a %s; the connected ESC is a %s.",
     u"%s enthält die Einstellungen eines %s; angeschlossen ist ein %s."},
    {TextId::InTheEsc, u"In the ESC", u"Im Regler"},
    {TextId::ToStore, u"To store", u"Zu speichern"},
    {TextId::HowToGiveValidSettings,
     u"To give the ESC valid settings: 'trimwerk-cli restore --latest' writes the newest backup "
     u"back, 'trimwerk-cli restore FILE' another one ('trimwerk-cli backups' lists them with how "
     u"they differ), 'trimwerk-cli defaults MODEL' writes defaults.",
     u"So erhält der Regler wieder gültige Einstellungen: 'trimwerk-cli restore --latest' schreibt "
     u"die neueste Sicherung zurück, 'trimwerk-cli restore DATEI' eine andere ('trimwerk-cli "
     u"backups' listet sie mit ihren Abweichungen auf), 'trimwerk-cli defaults MODELL' schreibt "
     u"Defaultwerte."},
    {TextId::WriteFailedNoBackup,
     u"The write failed. The ESC may now hold an erased settings page. It held no valid settings "
     u"before the write, so there was nothing to back up: run the command again, or give it "
     u"settings with 'trimwerk-cli restore FILE' or 'trimwerk-cli defaults MODEL'.",
     u"Das Schreiben ist fehlgeschlagen. Der Regler hat jetzt möglicherweise eine gelöschte "
     u"Einstellungsseite. Er enthielt vor dem Schreiben keine gültigen Einstellungen, also gab es "
     u"nichts zu sichern: Führen Sie den Befehl erneut aus, oder geben Sie ihm Einstellungen mit "
     u"'trimwerk-cli restore DATEI' oder 'trimwerk-cli defaults MODELL'."},
    {TextId::ReadBackDiffersNoBackup,
     u"The settings read back from the ESC differ from those written. It held no valid settings "
     u"before the write, so there was nothing to back up: run the command again.",
     u"Die aus dem Regler zurückgelesenen Einstellungen weichen von den geschriebenen ab. Er "
     u"enthielt vor dem Schreiben keine gültigen Einstellungen, also gab es nichts zu sichern: "
     u"Führen Sie den Befehl erneut aus."},
    {TextId::Adapter, u"Adapter", u"Adapter"},
    {TextId::Mode, u"Mode", u"Modus"},
    {TextId::ModeNormal, u"normal", u"normal"},
    {TextId::ModeBootloader, u"bootloader", u"Bootloader"},
    {TextId::AdapterFirmware, u"Adapter firmware", u"Adapter-Firmware"},
    {TextId::EscFirmware, u"ESC firmware", u"Regler-Firmware"},
    {TextId::DescriptorRevision, u"Descriptor revision", u"Deskriptor-Revision"},
    {TextId::SettingsBlock, u"Settings block", u"Einstellungsblock"},
    {TextId::StandardForm, u"%u bytes, standard form", u"%u Bytes, Standardform"},
    {TextId::ExtendedForm, u"%u bytes, extended form with warning limits",
     u"%u Bytes, erweiterte Form mit Warnschwellen"},
    {TextId::Valid, u"valid", u"gültig"},
    {TextId::Invalid, u"invalid", u"ungültig"},
    {TextId::Device, u"Device", u"Gerät"},
    {TextId::KeyColumn, u"Key", u"Schlüssel"},
    {TextId::SettingColumn, u"Setting", u"Einstellung"},
    {TextId::ValueColumn, u"Value", u"Wert"},
    {TextId::AllowedColumn, u"Allowed", u"Zulässig"},
    {TextId::SavedColumn, u"Saved", u"Gespeichert"},
    {TextId::FileColumn, u"File", u"Datei"},
    {TextId::UnsavedChanges, u"unsaved changes", u"ungespeicherte Änderungen"},
    {TextId::DiffersFromEscColumn, u"Differs from the ESC", u"Abweichung vom Regler"},
    {TextId::CliNone, u"none", u"keine"},
    {TextId::NoValidSettingsToCompareBackups,
     u"The ESC holds no valid settings to compare the backups with.",
     u"Der Regler enthält keine gültigen Einstellungen, mit denen die Sicherungen verglichen "
     u"werden könnten."},
    {TextId::AdapterPresent, u"Adapter present: %s", u"Adapter vorhanden: %s"},
    {TextId::AdapterArrived, u"Adapter arrived: %s", u"Adapter angeschlossen: %s"},
    {TextId::AdapterRemoved, u"Adapter removed: %s", u"Adapter entfernt: %s"},
    {TextId::OutOfRangeNeedsOption,
     u"Such values are written only with --allow-out-of-range (a backup of an ESC that was set up "
     u"by other means may hold them).",
     u"Solche Werte werden nur mit --allow-out-of-range geschrieben (eine Sicherung eines Reglers, "
     u"der auf anderem Weg eingestellt wurde, kann sie enthalten)."},
    {TextId::GivenMoreThanOnce, u"%s is given more than once.", u"%s ist mehrfach angegeben."},
    {TextId::OutputLost, u"Standard output could not be written; the output is incomplete.",
     u"Die Standardausgabe konnte nicht geschrieben werden; die Ausgabe ist unvollständig."},
    {TextId::EndedBySignal,
     u"Ended by %s, which came while the ESC was being written: the write was finished and its "
     u"outcome told first.",
     u"Beendet durch %s, das während des Schreibens in den Regler kam: Das Schreiben wurde "
     u"zuerst abgeschlossen und sein Ergebnis gemeldet."},
    {TextId::NoBackupFolderWindows,
     u"No backup folder: Windows names no local application data folder; give --backup-dir.",
     u"Kein Sicherungsordner: Windows nennt keinen lokalen Anwendungsdatenordner; geben Sie "
     u"--backup-dir an."},
    {TextId::SizeNotSizeNumber, u"--size: '%s' is not a size number (1 to 4095).",
     u"--size: '%s' ist keine Größenzahl (1 bis 4095)."},
    {TextId::CliKeyKind, u"Kind", u"Art"},
    {TextId::CliKeyStep, u"Step", u"Schritt"},
    {TextId::KeyOnlyInLongBlock, u"%s (92-byte block only)", u"%s (nur im 92-Byte-Block)"},
    {TextId::CliKeyReadOnly, u"read only", u"nur lesbar"},
    {TextId::StandardInput, u"standard input", u"Standardeingabe"},
    {TextId::StandardInputCanRead,
     u"Standard input can be read only once: name at most one - per run.",
     u"Die Standardeingabe lässt sich nur einmal lesen: Geben Sie höchstens ein - pro Aufruf an."},
    {TextId::StandardInputHoldsMore, u"Standard input holds more than %u bytes.",
     u"Die Standardeingabe enthält mehr als %u Bytes."},
    {TextId::StandardOutput, u"standard output", u"Standardausgabe"},
    {TextId::SaveWritesSettingsFile,
     u"save - writes the settings file to standard output, where --json puts its document: name a "
     u"file, or leave out --json.",
     u"save - schreibt die Einstellungsdatei in die Standardausgabe, in die --json sein Dokument "
     u"schreibt: Geben Sie eine Datei an, oder lassen Sie --json weg."},
    {TextId::CannotRead, u"Cannot read %s: %s", u"%s kann nicht gelesen werden: %s"},
    {TextId::NoKeyValueLine, u"No KEY=VALUE line in %s.", u"Keine Zeile SCHLÜSSEL=WERT in %s."},
    {TextId::CliAdapterDetail, u"Adapter: %s at %s.", u"Adapter: %s an %s."},
    {TextId::EscByteSettingsBlock, u"ESC: %s, %u-byte settings block.",
     u"Regler: %s, %u-Byte-Einstellungsblock."},
    {TextId::CliReadDetail, u"Read %s: the settings of a %s.",
     u"%s gelesen: die Einstellungen eines %s."},
    {TextId::WaitingAdaptersArriveLeave, u"Waiting for adapters to arrive or leave; Ctrl+C ends.",
     u"Warte auf Adapter, die angeschlossen oder entfernt werden; Strg+C beendet."},
    // trimwerk-cli's help.
    {TextId::UseSimulatedAdapterEsc, u"Use a simulated adapter and ESC instead of USB.",
     u"Einen simulierten Adapter und Regler statt USB verwenden."},
    {TextId::KeepSimulatedDeviceJson,
     u"Keep the simulated device in this JSON file: read when it exists (else made from the "
     u"preset), rewritten after every write.",
     u"Das simulierte Gerät in dieser JSON-Datei halten: gelesen, wenn sie besteht (sonst aus "
     u"der Vorgabe erstellt), nach jedem Schreiben neu geschrieben."},
    {TextId::MakeSimulatedAdapterFail, u"Make the simulated adapter fail during the next write: ",
     u"Den simulierten Adapter beim nächsten Schreiben scheitern lassen: "},
    {TextId::WriteEveryReportExchanged,
     u"Write every report exchanged with the adapter to FILE, one line each.",
     u"Jeden mit dem Adapter ausgetauschten Bericht in DATEI schreiben, eine Zeile je Bericht."},
    // %s: the platform's default folder, as settings::defaultBackupFolderTexts() spells it.
    {TextId::BackupFolderDefault, u"The backup folder (default: %s).",
     u"Der Sicherungsordner (Standard: %s)."},
    {TextId::PrintOneJsonDocument, u"Print one JSON document on standard output.",
     u"Ein JSON-Dokument auf der Standardausgabe ausgeben."},
    {TextId::MessagesEnglishGermanDefault,
     u"Messages in English or German (default: the user's interface language).",
     u"Meldungen auf Englisch oder Deutsch (Standard: die Sprache der Benutzeroberfläche)."},
    {TextId::TellOnlyErrorsStandard, u"Tell only errors on standard error.",
     u"Auf der Standardfehlerausgabe nur Fehler melden."},
    {TextId::AlsoTellStandardError, u"Also tell on standard error what the tool does on the way.",
     u"Auf der Standardfehlerausgabe auch melden, was das Programm unterwegs tut."},
    {TextId::OnlyShowChangesSend, u"Only show the changes; send no write command to the ESC.",
     u"Nur die Änderungen zeigen; keinen Schreibbefehl an den Regler senden."},
    {TextId::WriteFileEvenThough,
     u"Write a file even though values in it lie outside the ranges of the ESC's family (a "
     u"backup of an ESC set up by other means may hold such values).",
     u"Eine Datei auch dann schreiben, wenn Werte darin außerhalb der Bereiche der "
     u"Reglerfamilie liegen (eine Sicherung eines auf anderem Weg eingestellten Reglers kann "
     u"solche Werte enthalten)."},
    {TextId::AlsoShowHiddenOpaque, u"Also show the hidden and opaque values.",
     u"Auch die verborgenen und undurchsichtigen Werte zeigen."},
    {TextId::ListEveryBackupWithout, u"List every backup, without asking the adapter.",
     u"Jede Sicherung auflisten, ohne den Adapter zu fragen."},
    {TextId::NewestBackupEscType, u"The newest backup of the ESC's type.",
     u"Die neueste Sicherung des Reglertyps."},
    {TextId::ReadKeyValueLines, u"Read KEY=VALUE lines from FILE, or from standard input for -.",
     u"Zeilen SCHLÜSSEL=WERT aus DATEI lesen, oder für - aus der Standardeingabe."},
    {TextId::OnlyKeysFamily, u"Only the keys of this family.",
     u"Nur die Schlüssel dieser Familie."},
    {TextId::EscSizeNumberCurrent,
     u"The ESC's size number (its current rating), for the ranges that follow it.",
     u"Die Größenzahl des Reglers (sein Nennstrom), für die Bereiche, die ihr folgen."},
    {TextId::ShowAdapterModeVersions,
     u"Show the adapter, its mode and versions, the ESC and its settings block.",
     u"Den Adapter, seinen Modus und seine Versionen, den Regler und seinen Einstellungsblock "
     u"zeigen."},
    {TextId::ShowEverySettingConnected,
     u"Show every setting of the connected ESC, or of a settings file.",
     u"Jede Einstellung des angeschlossenen Reglers oder einer Einstellungsdatei zeigen."},
    {TextId::SaveEscSettingsSettings, u"Save the ESC's settings as a settings file.",
     u"Die Einstellungen des Reglers als Einstellungsdatei speichern."},
    {TextId::WriteSettingsFileEsc,
     u"Write a settings file to the ESC (same ESC type and block form), with a backup first "
     u"and verification after.",
     u"Eine Einstellungsdatei in den Regler schreiben (gleicher Reglertyp und gleiche "
     u"Blockform), vorher mit Sicherung und danach mit Prüfung."},
    {TextId::ChangeSettingsKeyWindow,
     u"Change settings by key, with the window's ranges, and write them. A value is a number "
     u"with at most the setting's unit after it, or a choice's key; the battery type is set "
     u"before its cut-off, whatever the order.",
     u"Einstellungen nach Schlüssel ändern, mit den Bereichen des Fensters, und sie schreiben. "
     u"Ein Wert ist eine Zahl, höchstens mit der Einheit der Einstellung dahinter, oder der "
     u"Schlüssel einer Auswahl; der Akkutyp wird vor seiner Abschaltspannung gesetzt, in "
     u"welcher Reihenfolge auch immer."},
    {TextId::CliSetExample,
     u"For example gear-ratio=3.5 battery-type=lipo timing=fix fix-timing=12. Each key at most "
     u"once.",
     u"Zum Beispiel gear-ratio=3.5 battery-type=lipo timing=fix fix-timing=12. Jeden Schlüssel "
     u"höchstens einmal."},
    {TextId::LoadDefaultsModelType,
     u"Load the defaults for a model type, as the window's Load defaults does, and write them.",
     u"Die Defaultwerte für einen Modelltyp laden, wie es Modell Defaults laden im Fenster "
     u"tut, und sie schreiben."},
    {TextId::CompareSettingsFileEsc,
     u"Compare a settings file with the ESC, or two settings files.",
     u"Eine Einstellungsdatei mit dem Regler vergleichen, oder zwei Einstellungsdateien."},
    {TextId::ListBackupsConnectedEsc,
     u"List the backups of the connected ESC's type, newest first.",
     u"Die Sicherungen des Typs des angeschlossenen Reglers auflisten, die neueste zuerst."},
    {TextId::WriteBackupBackEsc,
     u"Write a backup back to the ESC (a file, or the newest of its type).",
     u"Eine Sicherung in den Regler zurückschreiben (eine Datei, oder die neueste seines Typs)."},
    {TextId::PrintAdapterArrivalsRemovals,
     u"Print adapter arrivals and removals as they happen, until interrupted.",
     u"Anschließen und Entfernen von Adaptern melden, sobald es geschieht, bis zur "
     u"Unterbrechung."},
    {TextId::ListEveryKeyLabel,
     u"List every key with its label, kind, unit, range, step and choices, per family; needs "
     u"no adapter.",
     u"Jeden Schlüssel mit Bezeichnung, Art, Einheit, Bereich, Schritt und Auswahl auflisten, "
     u"je Familie; braucht keinen Adapter."},
    {TextId::ShowHelpProgramOne,
     u"Show the help for the program or for one sub-command, as --help does.",
     u"Die Hilfe zum Programm oder zu einem Unterbefehl zeigen, wie --help."},
    {TextId::CliHelpCommandArgument, u"The sub-command.", u"Der Unterbefehl."},
    {TextId::PrintShellCompletionScript, u"Print the shell completion script (made at build time).",
     u"Das Vervollständigungsskript für die Shell ausgeben (beim Bauen erzeugt)."},
    {TextId::SettingsFileShowInstead,
     u"A settings file to show instead of the ESC; - for standard input.",
     u"Eine Einstellungsdatei, die statt des Reglers gezeigt wird; - für die Standardeingabe."},
    {TextId::FileWriteStandardOutput, u"The file to write; - for standard output.",
     u"Die zu schreibende Datei; - für die Standardausgabe."},
    {TextId::SettingsFileStandardInput, u"The settings file; - for standard input.",
     u"Die Einstellungsdatei; - für die Standardeingabe."},
    {TextId::CliDiffFilesHelp,
     u"A [B]: with one file, the ESC is the second side; - for standard input.",
     u"A [B]: Bei einer Datei ist der Regler die zweite Seite; - für die Standardeingabe."},
    {TextId::BackupFileWriteStandard, u"The backup file to write; - for standard input.",
     u"Die zu schreibende Sicherungsdatei; - für die Standardeingabe."},
    {TextId::CliProgramText,
     u"trimwerk-cli reads, compares and writes the settings of the speed controllers (ESCs) "
     u"behind a WAVEPUCK or TUNE-CUBE USB programming adapter. Without --demo it uses the real "
     u"adapter.",
     u"trimwerk-cli liest, vergleicht und schreibt die Einstellungen der Drehzahlsteller "
     u"(Regler) hinter einem USB-Programmieradapter WAVEPUCK oder TUNE-CUBE. Ohne --demo "
     u"verwendet es den echten Adapter."},
    {TextId::DemonstrationPresetsDemo, u"Demonstration presets (--demo):",
     u"Vorgaben für die Vorführung (--demo):"},
    {TextId::CliExitCodesHead, u"Exit codes:", u"Exit-Codes:"},
    {TextId::CliSeeAlso, u"See trimwerk-cli(1) and docs/cli.md for examples.",
     u"Beispiele: trimwerk-cli(1) und docs/cli.md."},
    {TextId::PrintHelpMessageExit, u"Print this help message and exit.",
     u"Diese Hilfe ausgeben und beenden."},
    {TextId::PrintVersionExit, u"Print the version and exit.",
     u"Die Version ausgeben und beenden."},
    {TextId::CliHelpOptions, u"Options", u"Optionen"},
    {TextId::Subcommands, u"Subcommands", u"Unterbefehle"},
    {TextId::Positionals, u"Positionals", u"Argumente"},
    {TextId::CliHelpUsage, u"Usage", u"Aufruf"},
    {TextId::CliHelpNeeds, u"Needs", u"Braucht"},
    {TextId::CliHelpExcludes, u"Excludes", u"Schließt aus"},
    {TextId::CliExitDone, u"done", u"erledigt"},
    {TextId::WrongUsageDiffTwo, u"wrong usage; for diff: the two sides differ",
     u"falscher Aufruf; bei diff: die beiden Seiten unterscheiden sich"},
    {TextId::NoAdapterNoEsc, u"no adapter, no ESC ready, or its settings could not be read",
     u"kein Adapter, kein bereiter Regler, oder seine Einstellungen waren nicht lesbar"},
    {TextId::ValueFileRefusedNothing, u"a value or file refused (nothing written)",
     u"ein Wert oder eine Datei abgelehnt (nichts geschrieben)"},
    {TextId::WriteFailedMessageNames, u"the write failed (the message names the backup)",
     u"das Schreiben ist fehlgeschlagen (die Meldung nennt die Sicherung)"},
    {TextId::VerificationFoundDifference, u"the verification found a difference",
     u"die Prüfung fand einen Unterschied"},
    {TextId::AdapterBusyNotAccessible, u"the adapter is busy or not accessible",
     u"der Adapter ist belegt oder nicht zugänglich"},
    {TextId::InternalErrorStoppedRun, u"an internal error stopped the run (read the ESC again)",
     u"ein interner Fehler hat den Lauf beendet (den Regler erneut lesen)"},
    // The frame around the window: menus, status bar, dialogs.
    {TextId::FileMenu, u"&File", u"&Datei"},
    {TextId::OpenSettingsCommand, u"&Open settings...", u"Einstellungen ö&ffnen..."},
    {TextId::SaveSettingsAsCommand, u"Save settings &as...", u"Einstellungen speichern &unter..."},
    {TextId::CompareWithFileCommand, u"&Compare with file...", u"Mit Datei &vergleichen..."},
    {TextId::BackupsCommand, u"&Backups...", u"&Sicherungen..."},
    {TextId::QuitCommand, u"&Quit", u"&Beenden"},
    {TextId::SaveAdapterTraceCommand, u"Save adapter &trace...",
     u"Adapter-&Protokoll speichern..."},
    {TextId::EscMenu, u"&ESC", u"&Regler"},
    {TextId::ReadAgainCommand, u"&Read again", u"Erneut &lesen"},
    {TextId::ShowChangesCommand, u"Show &changes...", u"Ä&nderungen anzeigen..."},
    {TextId::LoadDefaultsCommand, u"&Load defaults...", u"Modell &Defaults laden..."},
    {TextId::StoreAdjustmentsCommand, u"&Store adjustments", u"Einstellungen &speichern"},
    {TextId::HelpMenu, u"&Help", u"&Hilfe"},
    {TextId::AdapterAccessCommand, u"Access to the ada&pter", u"Zugriff auf den &Adapter"},
    {TextId::AboutCommand, u"&About Trimwerk", u"Über &Trimwerk"},
    {TextId::SettingsFilesFilter, u"Settings files (*.trimwerk.json *.json)",
     u"Einstellungsdateien (*.trimwerk.json *.json)"},
    {TextId::AllFilesFilter, u"All files (*)", u"Alle Dateien (*)"},
    {TextId::TracesFilter, u"Traces (*.txt)", u"Protokolle (*.txt)"},
    {TextId::FileNotOpened, u"The file %s cannot be opened:\r\n%s",
     u"Die Datei %s kann nicht geöffnet werden:\r\n%s"},
    {TextId::FileForOtherEscNothingChanged,
     u"The file holds settings for %s, but the connected ESC is %s. Nothing was changed.",
     u"Die Datei enthält Einstellungen für %s, der angeschlossene Regler ist aber %s. Es wurde "
     u"nichts geändert."},
    {TextId::NoEscForFile,
     u"No ESC is connected: settings files can be opened only for the ESC they are meant for.",
     u"Es ist kein Regler angeschlossen: Einstellungsdateien lassen sich nur für den Regler "
     u"öffnen, für den sie bestimmt sind."},
    {TextId::SettingsNotSaved, u"The settings cannot be saved to %s:\r\n%s",
     u"Die Einstellungen können nicht in %s gespeichert werden:\r\n%s"},
    {TextId::NothingToSave, u"The window holds no valid settings to save.",
     u"Das Fenster enthält keine gültigen Einstellungen zum Speichern."},
    {TextId::EscNameWithBlock, u"%s (%u-byte block)", u"%s (%u-Byte-Block)"},
    {TextId::TraceNotWritten, u"The adapter trace cannot be written:\r\n%s",
     u"Das Adapter-Protokoll kann nicht geschrieben werden:\r\n%s"},
    {TextId::DifferencesTitle, u"Differences", u"Unterschiede"},
    {TextId::DifferencesSettingColumn, u"Setting", u"Einstellung"},
    {TextId::WindowColumn, u"Window", u"Fenster"},
    {TextId::DifferencesFileColumn, u"File", u"Datei"},
    {TextId::EscColumn, u"ESC", u"Regler"},
    {TextId::ShowAll, u"Show all (also the words the window does not show)",
     u"Alle anzeigen (auch die Wörter, die das Fenster nicht zeigt)"},
    {TextId::NoDifferences, u"No differences.", u"Keine Unterschiede."},
    {TextId::EscSettingsUnknown, u"The ESC's settings are not known: read the ESC first.",
     u"Die Einstellungen des Reglers sind nicht bekannt: Lesen Sie zuerst den Regler."},
    {TextId::Close, u"Close", u"Schließen"},
    {TextId::BackupsTitle, u"Backups", u"Sicherungen"},
    {TextId::BackupsSavedColumn, u"Saved", u"Gespeichert"},
    {TextId::WindowDifferencesColumn, u"Differences to the window", u"Unterschiede zum Fenster"},
    {TextId::BackupsFileColumn, u"File", u"Datei"},
    {TextId::Restore, u"Restore", u"Wiederherstellen"},
    {TextId::OpenFolder, u"Open folder", u"Ordner öffnen"},
    {TextId::BackupsHeading, u"Backups of %s in %s", u"Sicherungen von %s in %s"},
    {TextId::NoEscForBackups,
     u"No ESC is connected: backups are listed for the connected ESC type.",
     u"Es ist kein Regler angeschlossen: Sicherungen werden für den angeschlossenen Reglertyp "
     u"angezeigt."},
    {TextId::NoDifferencesMark, u"none", u"keine"},
    {TextId::EscDifferencesColumn, u"Differences to the ESC", u"Unterschiede zum Regler"},
    {TextId::NoAdapter, u"No adapter", u"Kein Adapter"},
    {TextId::AdapterWithoutEsc, u"%s, no ESC", u"%s, kein Regler"},
    {TextId::AdapterWithEsc, u"%s with %s", u"%s mit %s"},
    {TextId::NoChanges, u"No changes to store", u"Keine ungespeicherten Änderungen"},
    {TextId::OneChange, u"1 setting changed, not stored",
     u"1 Einstellung geändert, nicht gespeichert"},
    {TextId::Changes, u"%u settings changed, not stored",
     u"%u Einstellungen geändert, nicht gespeichert"},
    {TextId::NotStored, u"Settings not stored in the ESC",
     u"Einstellungen nicht im Regler gespeichert"},
    {TextId::Stored, u"Stored at %s; backup: %s", u"Um %s gespeichert; Sicherung: %s"},
    {TextId::RefusedKept, u"%s: %s allowed; kept %s", u"%s: %s erlaubt; %s behalten"},
    {TextId::RangeJoin, u" to ", u" bis "},
    {TextId::Opened, u"Opened %s", u"%s geöffnet"},
    {TextId::Saved, u"Saved %s", u"%s gespeichert"},
    {TextId::TraceRunning, u"Writing the adapter trace to %s",
     u"Das Adapter-Protokoll wird in %s geschrieben"},
    {TextId::TraceSaved, u"Adapter trace saved to %s", u"Adapter-Protokoll in %s gespeichert"},
    {TextId::StoredWithoutBackup, u"Stored at %s; the ESC held no settings to back up",
     u"Um %s gespeichert; der Regler enthielt keine Einstellungen zum Sichern"},
    {TextId::AllowedHint, u"Allowed: %s", u"Erlaubt: %s"},
    {TextId::UnitHint, u"Unit: %s", u"Einheit: %s"},
    {TextId::ChoicesHint, u"Choices: %s", u"Auswahl: %s"},
    {TextId::NotServedHint, u"Not available for this ESC", u"Für diesen Regler nicht verfügbar"},
    {TextId::NeedsExtendedFormHint, u"Needs the extended settings block (TALON firmware 4)",
     u"Benötigt den erweiterten Einstellungsblock (TALON-Firmware 4)"},
    {TextId::UnstoredQuestion, u"The window holds changes that are not stored in the ESC.",
     u"Das Fenster enthält Änderungen, die nicht im Regler gespeichert sind."},
    {TextId::StoreThem, u"Store them", u"Speichern"},
    {TextId::DiscardThem, u"Discard them", u"Verwerfen"},
    {TextId::Stay, u"Stay", u"Bleiben"},
    {TextId::ReadAgainAndDiscard, u"Read the ESC again and discard them",
     u"Regler neu lesen und verwerfen"},
    {TextId::Cancel, u"Cancel", u"Abbrechen"},
    {TextId::NoAdapterFoundTryAgain,
     u"No adapter was found. Plug in the adapter with the ESC and try again.",
     u"Es wurde kein Adapter gefunden. Schließen Sie den Adapter mit dem Regler an und versuchen "
     u"Sie es erneut."},
    {TextId::AdapterAccessBeforeCommands,
     u"Trimwerk reaches the adapter through the kernel's hidraw driver. A hidraw node belongs to "
     u"root unless a udev rule grants access. The package brings the rule for the two adapters "
     u"(USB vendor 0x21B8, products 1 and 2); to run Trimwerk from a clone, install the rule "
     u"once, from the root of the clone:",
     u"Trimwerk erreicht den Adapter über den hidraw-Treiber des Kernels. Ein hidraw-Gerät "
     u"gehört root, solange keine udev-Regel Zugriff gewährt. Das Paket bringt die Regel für die "
     u"beiden Adapter mit (USB-Hersteller 0x21B8, Produkte 1 und 2); um Trimwerk aus einem Klon "
     u"zu starten, installieren Sie die Regel einmal, vom Hauptordner des Klons aus:"},
    {TextId::About,
     u"Trimwerk %s\r\n\r\nConfiguration tool for the speed controllers (ESCs) of model aircraft "
     u"and cars.\r\n\r\nLicence: GPL-3.0-or-later\r\n\r\nBuilt with Qt %s, running on Qt %s; "
     u"USB HID through %s\r\n\r\nBackups are kept in:\r\n%s",
     u"Trimwerk %s\r\n\r\nEinstellprogramm für die Drehzahlsteller (Regler) von Flug- und "
     u"Automodellen.\r\n\r\nLizenz: GPL-3.0-or-later\r\n\r\nGebaut mit Qt %s, läuft mit Qt %s; "
     u"USB-HID über %s\r\n\r\nSicherungen liegen in:\r\n%s"},
    {TextId::NoFolderFound, u"(no folder found)", u"(kein Ordner gefunden)"},
    {TextId::AdapterAccessAfterCommands,
     u"Then unplug the adapter and plug it in again: the rule applies when the node is created. "
     u"It gives the user logged in at the machine's seat read and write access; "
     u"\"getfacl /dev/hidraw*\" shows that user with rw- on the adapter's node.",
     u"Ziehen Sie dann den Adapter ab und stecken Sie ihn wieder ein: Die Regel gilt, wenn das "
     u"Gerät angelegt wird. Sie gibt dem am Rechner angemeldeten Benutzer Lese- und "
     u"Schreibzugriff; \"getfacl /dev/hidraw*\" zeigt diesen Benutzer mit rw- am Gerät des "
     u"Adapters."},
    {TextId::CopyCommands, u"Copy the commands", u"Befehle kopieren"},
    {TextId::AdapterAccessTitle, u"Access to the adapter", u"Zugriff auf den Adapter"},
    {TextId::TrimwerkReachesAdapterThrough,
     u"Trimwerk reaches the adapter through the HID driver that comes with Windows: no driver has "
     u"to be installed and nothing has to be set up. While another program holds the adapter (a "
     u"second Trimwerk, or another tool for the adapter), Trimwerk finds it busy: close that "
     u"program and choose ESC > Read again. When Windows does not list the adapter in the Device "
     u"Manager under \"Human Interface Devices\", plug it into another USB port, without a hub.",
     u"Trimwerk erreicht den Adapter über den HID-Treiber, der zu Windows gehört: Es muss kein "
     u"Treiber installiert und nichts eingerichtet werden. Solange ein anderes Programm den "
     u"Adapter belegt (ein zweites Trimwerk oder ein anderes Werkzeug für den Adapter), findet "
     u"Trimwerk ihn belegt: Schließen Sie dieses Programm und wählen Sie Regler > Erneut lesen. "
     u"Wenn Windows den Adapter im Geräte-Manager nicht unter \"Eingabegeräte (Human "
     u"Interface Devices)\" zeigt, stecken Sie ihn an einen anderen USB-Anschluss, ohne Hub."},
    {TextId::LoadOutOfRangeQuestion,
     u"Load these values all the same? Do so only for a backup of this ESC, which may have been "
     u"set up by other means.",
     u"Sollen diese Werte trotzdem geladen werden? Tun Sie das nur für eine Sicherung dieses "
     u"Reglers, der auf anderem Weg eingestellt worden sein kann."},
    {TextId::LoadAllTheSame, u"Load them all the same", u"Trotzdem laden"},
    {TextId::DoNotLoad, u"Do not load", u"Nicht laden"},
    {TextId::KeptChangesNotice,
     u"Trimwerk was last ended without its window being closed (a log-out, a closed terminal) "
     u"while the window held changes not stored in the ESC. They were saved to:\r\n%s\r\n\r\n"
     u"File > Open settings... takes them into the window again.",
     u"Trimwerk wurde zuletzt beendet, ohne dass sein Fenster geschlossen wurde (Abmelden, ein "
     u"geschlossenes Terminal), während das Fenster nicht im Regler gespeicherte Änderungen "
     u"enthielt. Sie wurden gesichert in:\r\n%s\r\n\r\nDatei > Einstellungen öffnen... "
     u"übernimmt sie wieder ins Fenster."},
    // What assistive technology hears of the window's controls.
    {TextId::PoleCountUpDown, u"Pole count up/down", u"Polzahl auf/ab"},
    {TextId::FixTimingAngle, u"Fix timing angle", u"Fix-Timing-Winkel"},
    {TextId::NameWithGroup, u"%s (%s)", u"%s (%s)"},
    {TextId::Version, u"%s version %s", u"%s Version %s"},
    // The Edit menu, the demonstration's plug command and Help > Keyboard.
    {TextId::Edit, u"&Edit", u"&Bearbeiten"},
    {TextId::Undo, u"&Undo", u"&Rückgängig"},
    {TextId::Redo, u"&Redo", u"&Wiederholen"},
    {TextId::RevertSettingEscValue, u"Revert &setting to the ESC's value",
     u"&Einstellung auf den Wert des Reglers zurücksetzen"},
    {TextId::RevertAllEscValues, u"Revert &all to the ESC's values",
     u"&Alle auf die Werte des Reglers zurücksetzen"},
    {TextId::UnplugPlugSimulatedAdapter, u"&Unplug or plug in the simulated adapter",
     u"Simulierten Adapter &ab- oder anstecken"},
    {TextId::Keyboard, u"&Keyboard", u"&Tastatur"},
    {TextId::KeyboardDialogTitle, u"Keyboard", u"Tastatur"},
    {TextId::Keys, u"Keys", u"Tasten"},
    {TextId::Command, u"Command", u"Befehl"},
    {TextId::TabShiftTab, u"Tab, Shift+Tab", u"Tab, Umschalt+Tab"},
    {TextId::NextPreviousSetting, u"Next or previous setting", u"Nächste oder vorige Einstellung"},
    {TextId::EnterField, u"Enter (in a field)", u"Eingabe (in einem Feld)"},
    {TextId::TakesValueMovesStore, u"Takes the value and moves to \"Store adjustments\"",
     u"Übernimmt den Wert und springt zu \"Einstellungen speichern\""},
    {TextId::UpDownPoleCount, u"Up, Down (pole count)", u"Auf, Ab (Polzahl)"},
    {TextId::KeyStepsPoleCount, u"Steps the pole count by 2",
     u"Ändert die Polzahl in Schritten von 2"},
    {TextId::ArrowKeysTiming, u"Arrow keys (timing)", u"Pfeiltasten (Timing)"},
    {TextId::AutoTimingFixTiming, u"Auto timing or fix timing", u"Auto-Timing oder Fix-Timing"},
    {TextId::EscapeQuestionDialog, u"Escape (in a question or dialog)",
     u"Esc (in einer Frage oder einem Dialog)"},
    {TextId::ClosesWithoutChangingAnything, u"Closes it without changing anything",
     u"Schließt sie, ohne etwas zu ändern"},
    {TextId::OpensWhenConnected, u"%s opens when %s is connected",
     u"%s wird geöffnet, sobald %s angeschlossen ist"},
    // The window program's command line (trimwerk --help and its refusals).
    {TextId::WindowProgramText,
     u"Trimwerk configures the speed controllers (ESCs) behind a WAVEPUCK or TUNE-CUBE USB "
     u"programming adapter.\nWithout options it looks for a real adapter.",
     u"Trimwerk stellt die Drehzahlsteller (Regler) hinter einem USB-Programmieradapter "
     u"WAVEPUCK oder TUNE-CUBE ein.\nOhne Optionen sucht es einen echten Adapter."},
    {TextId::DemoUnplugShortcut,
     u"Ctrl+U unplugs the simulated adapter, Ctrl+U again plugs it back in.",
     u"Strg+U steckt den simulierten Adapter ab, Strg+U noch einmal steckt ihn wieder an."},
    {TextId::ScreenshotOption,
     u"Save a picture of the window to FILE (PNG) once it has painted itself, then quit; for "
     u"documentation and for machines without a display.",
     u"Ein Bild des Fensters in FILE (PNG) speichern, sobald es sich gezeichnet hat, dann "
     u"beenden; für die Dokumentation und für Rechner ohne Bildschirm."},
    {TextId::QuitAfterShownOption,
     u"Quit as soon as the window has been shown and painted (start-up timing).",
     u"Beenden, sobald das Fenster gezeigt und gezeichnet ist (Messung des Starts)."},
    {TextId::SettingsFileToOpen,
     u"A settings file to open as File > Open settings... does: compared with the connected "
     u"ESC, or held until an ESC it is meant for is connected.",
     u"Eine Einstellungsdatei, geöffnet wie mit Datei > Einstellungen öffnen...: mit dem "
     u"angeschlossenen Regler verglichen, oder gehalten, bis ein Regler angeschlossen ist, für "
     u"den sie gedacht ist."},
    // %s: the installed styles, separated by commas.
    {TextId::QtOptionsToo,
     u"Qt's own options work as well, among them -platform NAME and -style NAME (installed "
     u"styles: %s; without it Fusion).",
     u"Auch die eigenen Optionen von Qt wirken, darunter -platform NAME und -style NAME "
     u"(installierte Stile: %s; ohne sie Fusion)."},
    // %s: the program's name.
    {TextId::TryHelpForMore, u"Try '%s --help' for more information.",
     u"Mehr dazu zeigt '%s --help'."},
    {TextId::OneSettingsFileOnly, u"unexpected argument '%s' (one settings file only)",
     u"unerwartetes Argument '%s' (nur eine Einstellungsdatei)"},
    // %s: the name given, then the presets there are.
    {TextId::UnknownDemoPreset, u"unknown demonstration preset '%s' (presets: %s)",
     u"unbekannte Vorgabe für die Vorführung '%s' (Vorgaben: %s)"},
    // %s: the option, as typed (--demo-state, --demo-fault).
    {TextId::OptionNeedsDemo, u"%s needs --demo PRESET", u"%s braucht --demo PRESET"},
    {TextId::UnknownDemoFault, u"unknown demonstration fault '%s' (faults: %s)",
     u"unbekannter Fehler für die Vorführung '%s' (Fehler: %s)"},
    {TextId::UnknownStyle, u"unknown style '%s' (styles: %s)",
     u"unbekannter Stil '%s' (Stile: %s)"},
    {TextId::WindowHelpArguments, u"Arguments", u"Argumente"},
};

// std::is_sorted is constexpr since C++20, so this check runs over the whole table while
// compiling. Without it, a row out of place would not fail loudly: lower_bound would step past it
// and return an empty text for its id and possibly for others. The comparator is the same strict <
// on ids that lookupString uses, so the check and the search agree on the order. A strict < lets
// two rows with the same id stand side by side and still pass. lower_bound then always lands on
// the first of them, and the second is never returned.
static_assert(std::is_sorted(std::begin(kEntries), std::end(kEntries),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));

}  // namespace

// Returns German only when the name starts with "de" in either case and the language part ends
// right after it. It may end with the string or with a separator: '_' before a territory, '-' as
// in a tag like "de-AT", '.' before a codeset, or '@' before a modifier. So "de", "DE",
// "de_DE.UTF-8", "de-CH" and "de@euro" give German. "deu", "dev", "d", "C", "POSIX", "en_US" and
// the empty string give English.
Language languageForLocaleName(std::string_view localeName) {
  // The cast to unsigned char matters because a char above 0x7F is negative where char is signed,
  // and passing a negative value other than EOF to std::tolower is undefined. The size check
  // guards indexes 0 and 1. Because || and && short-circuit, localeName[2] is read only when the
  // size is above 2. Traces: "De" has size 2 and gives German. "de.UTF-8" matches on '.'. "del"
  // fails on 'l' and falls through to English.
  if (localeName.size() >= 2 && std::tolower(static_cast<unsigned char>(localeName[0])) == 'd' &&
      std::tolower(static_cast<unsigned char>(localeName[1])) == 'e' &&
      (localeName.size() == 2 || localeName[2] == '_' || localeName[2] == '-' ||
       localeName[2] == '.' || localeName[2] == '@'))
    return Language::German;
  // The fallback for every name that did not match, including an unset or unknown locale, so a
  // user always gets some text.
  return Language::English;
}

// Finds the row for id by binary search and returns the column for language. The view points into
// static storage, so the caller may keep it but must copy it to change it. Any Language other than
// German yields the English text. An id with no row yields an empty view, and the caller gets no
// text rather than a neighbouring row's.
std::u16string_view lookupString(Language language, TextId id) {
  // lower_bound returns the first row whose id is not less than the key, taking logarithmically
  // many comparisons. It relies on the order the static_assert proves. The lambda takes the
  // element first and the key second, the argument order lower_bound uses for its comparator. That
  // is what lets it compare an Entry with a bare TextId without building a dummy Entry.
  const auto* it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                                    [](const Entry& e, TextId key) { return e.id < key; });
  // Landing on a row is not yet a match. If the key has no row, lower_bound points at the row with
  // the next larger id, or at end when the key is larger than every id in the table. Both cases
  // return a default-constructed view of size 0. Dropping the id comparison would hand out the
  // next row's text for a missing id.
  if (it == std::end(kEntries) || it->id != id)
    return {};
  // Only German selects the second column; every other language value, present or future, gets
  // English.
  return language == Language::German ? it->german : it->english;
}

// Treats bufferUnits as the capacity of a C-style buffer that must also hold a terminator, so it
// keeps at most bufferUnits − 1 UTF-16 code units. It returns an owning copy, so the result
// outlives nothing it depends on. Example: "BEC voltage" has 11 units. With bufferUnits 6 the
// result is "BEC v". With 12 or more it is the whole text. With 1 or 0 it is empty.
std::u16string StringTable::load(TextId id, std::size_t bufferUnits) const {
  // Uses the table's language_ member, so the same id gives different texts from StringTable
  // objects with different languages. An id without a row gives an empty view here and therefore
  // an empty string.
  std::u16string_view text = lookupString(language_, id);
  // The zero case is split off because bufferUnits − 1 on a size_t of 0 would wrap to the largest
  // size_t and keep the whole text. With the guard, a zero-sized buffer gets nothing, consistent
  // with a buffer that could hold only the terminator (bufferUnits 1, room 0).
  const std::size_t room = bufferUnits == 0 ? 0 : bufferUnits - 1;
  // substr clamps its count to the text's length, so a room larger than the text keeps all of it.
  // Its position 0 never exceeds the size, so it cannot throw std::out_of_range, even for an empty
  // view. The cut counts UTF-16 code units, not characters. German "Prüfsumme" is 9 units because
  // ü is a single unit, so bufferUnits 5 gives "Prüf".
  return std::u16string(text.substr(0, room));
}

}  // namespace trimwerk::res
