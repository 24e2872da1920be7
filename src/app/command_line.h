// The program's command-line options. Without options it looks for a real adapter, exactly as the
// program always has; the options add a demonstration mode and an adapter traffic trace.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "res/string_table.h"

namespace trimwerk::app {

struct ProgramOptions {
  std::optional<QString> demoPreset;  // --demo PRESET: the simulated adapter instead of USB
  std::optional<QString> demoState;   // --demo-state FILE: the simulated device kept in a file
  std::optional<QString> traceFile;   // --trace FILE: every report exchanged, one line each
  std::optional<QString> backupDir;   // --backup-dir DIR: where backups go before every write
  QStringList demoFaults;             // --demo-fault KIND, any number: faults of the next stores
  std::optional<QString> screenshot;  // --screenshot FILE: a picture of the window, then quit
  bool quitAfterShown = false;        // --quit-after-shown: quit once the window has painted
  std::optional<QString> style;       // Qt's -style NAME: an installed style, in place of Fusion

  // FILE: a settings file to open as File > Open does (the desktop's "Open with").
  std::optional<QString> settingsFile;
};

// What to print before exiting at once: --help, --version, or an error with the usage line.
struct ImmediateExit {
  int exitCode;
  QString text;  // for standard output when exitCode is 0, standard error otherwise
};

using CommandLineResult = std::variant<ProgramOptions, ImmediateExit>;

// `arguments` includes the program name first, as QCoreApplication::arguments() gives it. The
// help and the refusals are in the language of `strings`.
CommandLineResult parseCommandLine(const QStringList& arguments, const res::StringTable& strings);

}  // namespace trimwerk::app
