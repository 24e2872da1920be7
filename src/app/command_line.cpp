#include "app/command_line.h"

#include <QCommandLineParser>

#include "program_version.h"
#include "settings/backup_folder.h"
#include "sim/demo_faults.h"
#include "sim/demo_presets.h"
#include "ui/qt/application_style.h"

namespace trimwerk::app {
namespace {

QString qtString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString presetNames() {
  QStringList names;
  for (std::string_view name : sim::demoPresetNames())
    names << qtString(name);
  return names.join(QStringLiteral(", "));
}

QString presetList() {
  QStringList lines;
  for (std::string_view name : sim::demoPresetNames()) {
    const std::string_view summary = sim::demoPresetSummary(name);
    lines << QStringLiteral("  %1  %2").arg(qtString(name), -10).arg(qtString(summary));
  }
  return lines.join(QLatin1Char('\n'));
}

// The command line without the options Qt takes for itself (-platform offscreen, -style fusion,
// ...), which QApplication reads from the same command line: they are no error here. The last
// -style given is the program's business too.
struct QtOptions {
  QStringList others;
  std::optional<QString> style;
};

QtOptions splitQtOptions(const QStringList& arguments) {
  static const QStringList withValue = {"platform",
                                        "platformpluginpath",
                                        "platformtheme",
                                        "plugin",
                                        "qwindowgeometry",
                                        "qwindowicon",
                                        "qwindowtitle",
                                        "display",
                                        "geometry",
                                        "style",
                                        "stylesheet",
                                        "session",
                                        "name",
                                        "title"};
  static const QStringList flags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
  QtOptions split;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
      split.others << argument;
      continue;
    }
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const bool hasInlineValue = name.contains(QLatin1Char('='));
    const QString inlineValue = name.section(QLatin1Char('='), 1);
    name = name.section(QLatin1Char('='), 0, 0);
    if (flags.contains(name))
      continue;
    if (withValue.contains(name)) {
      const bool valueFollows = !hasInlineValue && i + 1 < arguments.size();
      if (name == QLatin1String("style") && (hasInlineValue || valueFollows))
        split.style = hasInlineValue ? inlineValue : arguments[i + 1];
      if (!hasInlineValue)
        ++i;  // its value follows
      continue;
    }
    split.others << argument;
  }
  return split;
}

QString faultNames() {
  QStringList names;
  for (std::string_view name : sim::demoFaultNames())
    names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  return names.join(QStringLiteral(", "));
}

QString usageLine(const QString& program) {
  return QStringLiteral(
             "Usage: %1 [--demo PRESET [--demo-state FILE] [--demo-fault KIND]...] [--trace FILE] "
             "[--backup-dir DIR] [--screenshot FILE] [--quit-after-shown] [SETTINGS-FILE]")
      .arg(program);
}

ImmediateExit usageError(const QString& program, const QString& message) {
  return ImmediateExit{2, QStringLiteral("%1: %2\n%3\nTry '%1 --help' for more information.\n")
                              .arg(program, message, usageLine(program))};
}

}  // namespace

CommandLineResult parseCommandLine(const QStringList& arguments) {
  const QString program = QStringLiteral("trimwerk");
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Trimwerk configures the speed controllers (ESCs) behind a WAVEPUCK or TUNE-CUBE USB "
      "programming adapter.\nWithout options it looks for a real adapter."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the program version and exit."));
  const QCommandLineOption demo(
      QStringLiteral("demo"),
      QStringLiteral("Run against a simulated adapter and ESC instead of USB. Ctrl+U unplugs the "
                     "simulated adapter, Ctrl+U again plugs it back in."),
      QStringLiteral("PRESET"));
  const QCommandLineOption demoState(
      QStringLiteral("demo-state"),
      QStringLiteral("Keep the simulated device in this JSON file: read at start when it exists "
                     "(else made from the preset), rewritten after every block write."),
      QStringLiteral("FILE"));
  const QCommandLineOption trace(
      QStringLiteral("trace"),
      QStringLiteral("Write every report exchanged with the adapter to FILE, one line each: "
                     "milliseconds since start, OUT or IN, the bytes in hexadecimal."),
      QStringLiteral("FILE"));
  const QCommandLineOption backupDir(
      QStringLiteral("backup-dir"),
      QStringLiteral("Keep the backups made before every write in DIR (default: %1).")
          .arg(qtString(settings::defaultBackupFolderTexts().spelled)),
      QStringLiteral("DIR"));
  const QCommandLineOption demoFault(
      QStringLiteral("demo-fault"),
      QStringLiteral("Let the simulated adapter fail the next store this way (may be given more "
                     "than once): %1.")
          .arg(faultNames()),
      QStringLiteral("KIND"));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save a picture of the window to FILE (PNG) once it has painted itself, then "
                     "quit; for documentation and for machines without a display."),
      QStringLiteral("FILE"));
  const QCommandLineOption quitAfterShown(
      QStringLiteral("quit-after-shown"),
      QStringLiteral("Quit as soon as the window has been shown and painted (start-up timing)."));
  parser.addOptions(
      {help, version, demo, demoState, demoFault, trace, backupDir, screenshot, quitAfterShown});
  parser.addPositionalArgument(
      QStringLiteral("SETTINGS-FILE"),
      QStringLiteral("A settings file to open as File > Open does: compared with the connected "
                     "ESC, or held until an ESC it is meant for is connected."),
      QStringLiteral("[SETTINGS-FILE]"));

  const QtOptions qtOptions = splitQtOptions(arguments);
  if (!parser.parse(qtOptions.others))
    return usageError(program, parser.errorText());
  if (parser.isSet(help)) {
    QString text = parser.helpText();
    // Qt names the program after its binary; the help speaks of the command users type.
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: %1 [options]").arg(program));
    return ImmediateExit{
        0, text + QStringLiteral("\nDemonstration presets:\n") + presetList() +
               QStringLiteral("\n\nQt's own options work as well, among them -platform NAME and "
                              "-style NAME (installed styles: %1; without it Fusion).\n")
                   .arg(ui::qt::installedStyleNames().join(QStringLiteral(", ")))};
  }
  if (parser.isSet(version))
    return ImmediateExit{0, QString::fromLatin1(kProgramName) + QLatin1Char(' ') +
                                QString::fromLatin1(kProgramVersion) + QLatin1Char('\n')};
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1)
    return usageError(
        program,
        QStringLiteral("unexpected argument '%1' (one settings file only)").arg(files.at(1)));

  ProgramOptions options;
  if (!files.isEmpty())
    options.settingsFile = files.first();
  if (parser.isSet(demo)) {
    const QString name = parser.value(demo);
    if (!sim::demoPreset(name.toStdString())) {
      return usageError(program, QStringLiteral("unknown demonstration preset '%1' (presets: %2)")
                                     .arg(name, presetNames()));
    }
    options.demoPreset = name;
  }
  if (parser.isSet(demoState)) {
    if (!options.demoPreset)
      return usageError(program, QStringLiteral("--demo-state needs --demo PRESET"));
    options.demoState = parser.value(demoState);
  }
  for (const QString& name : parser.values(demoFault)) {
    if (!options.demoPreset)
      return usageError(program, QStringLiteral("--demo-fault needs --demo PRESET"));
    if (!sim::demoFaultNamed(name.toStdString())) {
      return usageError(
          program,
          QStringLiteral("unknown demonstration fault '%1' (faults: %2)").arg(name, faultNames()));
    }
    options.demoFaults << name;
  }
  if (parser.isSet(trace))
    options.traceFile = parser.value(trace);
  if (parser.isSet(backupDir))
    options.backupDir = parser.value(backupDir);
  if (parser.isSet(screenshot))
    options.screenshot = parser.value(screenshot);
  options.quitAfterShown = parser.isSet(quitAfterShown);
  if (qtOptions.style) {
    if (!ui::qt::installedStyleName(*qtOptions.style)) {
      return usageError(
          program,
          QStringLiteral("unknown style '%1' (styles: %2)")
              .arg(*qtOptions.style, ui::qt::installedStyleNames().join(QStringLiteral(", "))));
    }
    options.style = qtOptions.style;
  }
  return options;
}

}  // namespace trimwerk::app
