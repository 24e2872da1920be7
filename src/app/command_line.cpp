/*
 * Turns the argument list into either ProgramOptions or an ImmediateExit to print. splitQtOptions
 * first removes the options Qt reads for itself, keeping the last -style value. The rest go
 * through a QCommandLineParser whose descriptions all come from the string table. After a
 * successful parse, help beats version, and version beats everything else. Then each option is
 * checked in turn, and the first refusal returns a usage error with exit code 2; options that need
 * --demo are refused without it.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

#include "link/message_text.h"
#include "program_version.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "sim/demo_faults.h"
#include "sim/demo_presets.h"
#include "ui/qt/application_style.h"
#include "ui/qt/qt_text.h"

namespace trimwerk::app {
namespace {

using ui::qt::qtText;

// Reads UTF-8 with an explicit length, so the view need not end in a null.
QString qtString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The string table's text `id` with its %s filled in order.
QString text(const res::StringTable& strings, res::TextId id) {
  return qtText(strings.load(id));
}

// Fills the loaded text's %s places in order through link::formatText; `second` defaults to an
// empty text.
QString text(const res::StringTable& strings, res::TextId id, const QString& first,
             const QString& second = {}) {
  const std::u16string a = first.toStdU16String();
  const std::u16string b = second.toStdU16String();
  return qtText(link::formatText(strings.load(id), {std::u16string_view(a), std::u16string_view(b)}));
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
    // arg(name, -10) left-aligns the name in ten characters, so "talon" becomes "talon" plus five
    // spaces and the summaries line up; a longer name pushes its summary right.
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
  // Qt options that take a value, matched after one or two leading dashes are removed.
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
  // Qt options without a value; they are dropped from the list.
  static const QStringList flags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
  QtOptions split;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // The program name at index 0 and every argument without a leading dash, such as the settings
    // file, stay for the parser.
    if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
      split.others << argument;
      continue;
    }
    // For "--style=fusion" the name becomes "style" with inline value "fusion"; "-platform"
    // becomes "platform" with no inline value.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const bool hasInlineValue = name.contains(QLatin1Char('='));
    const QString inlineValue = name.section(QLatin1Char('='), 1);
    name = name.section(QLatin1Char('='), 0, 0);
    if (flags.contains(name))
      continue;
    if (withValue.contains(name)) {
      // Without an inline value, the next argument is taken as the value even if it starts with a
      // dash. When the option is last on the line, ++i simply ends the loop and no style is
      // recorded. A later -style overwrites an earlier one, so the last given wins.
      const bool valueFollows = !hasInlineValue && i + 1 < arguments.size();
      if (name == QLatin1String("style") && (hasInlineValue || valueFollows))
        split.style = hasInlineValue ? inlineValue : arguments[i + 1];
      if (!hasInlineValue)
        ++i;  // its value follows
      continue;
    }
    // The program's own options and any unknown dash arguments go on to QCommandLineParser, which
    // judges them.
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

QString usageLine(const res::StringTable& strings, const QString& program) {
  return text(strings, res::TextId::CliHelpUsage) +
         QStringLiteral(
             ": %1 [--demo PRESET [--demo-state FILE] [--demo-fault KIND]...] [--trace FILE] "
             "[--backup-dir DIR] [--screenshot FILE] [--quit-after-shown] [SETTINGS-FILE]")
             .arg(program);
}

ImmediateExit usageError(const res::StringTable& strings, const QString& program,
                         const QString& message) {
  // Four lines: program and message, the usage line, then the hint to try --help; exit code 2
  // marks a usage error.
  return ImmediateExit{2, QStringLiteral("%1: %2\n%3\n%4\n")
                              .arg(program, message, usageLine(strings, program),
                                   text(strings, res::TextId::TryHelpForMore, program))};
}

// Qt's help text, with its headings in the table's language and the command users type in its
// usage line (Qt names the program after its binary).
QString helpText(const QCommandLineParser& parser, const res::StringTable& strings,
                 const QString& program) {
  // Qt's help starts with its own usage line, which names the binary. Everything before the first
  // newline is replaced with the table's heading and the typed command.
  QString help = parser.helpText();
  help.replace(0, help.indexOf(QLatin1Char('\n')),
               text(strings, res::TextId::CliHelpUsage) + QStringLiteral(": %1 [").arg(program) +
                   text(strings, res::TextId::CliHelpOptions) +
                   QStringLiteral("] [SETTINGS-FILE]"));
  // The English section headings are matched with their surrounding newline and colon, so the same
  // words elsewhere in the help stay as they are.
  help.replace(QStringLiteral("\nOptions:\n"),
               QLatin1Char('\n') + text(strings, res::TextId::CliHelpOptions) +
                   QStringLiteral(":\n"));
  help.replace(QStringLiteral("\nArguments:\n"),
               QLatin1Char('\n') + text(strings, res::TextId::WindowHelpArguments) +
                   QStringLiteral(":\n"));
  // Qt's help is followed by the preset heading, the aligned preset list, a blank line, then the
  // note on Qt options with the installed style names.
  return help + QLatin1Char('\n') + text(strings, res::TextId::DemonstrationPresetsDemo) +
         QLatin1Char('\n') + presetList() + QStringLiteral("\n\n") +
         text(strings, res::TextId::QtOptionsToo,
              ui::qt::installedStyleNames().join(QStringLiteral(", "))) +
         QLatin1Char('\n');
}

}  // namespace

CommandLineResult parseCommandLine(const QStringList& arguments, const res::StringTable& strings) {
  // The fixed name is used in every message instead of arguments[0], so users see the command they
  // type.
  const QString program = QStringLiteral("trimwerk");
  QCommandLineParser parser;
  parser.setApplicationDescription(text(strings, res::TextId::WindowProgramText));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                text(strings, res::TextId::PrintHelpMessageExit));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   text(strings, res::TextId::PrintVersionExit));
  const QCommandLineOption demo(QStringLiteral("demo"),
                                text(strings, res::TextId::UseSimulatedAdapterEsc) +
                                    QLatin1Char(' ') +
                                    text(strings, res::TextId::DemoUnplugShortcut),
                                QStringLiteral("PRESET"));
  const QCommandLineOption demoState(QStringLiteral("demo-state"),
                                     text(strings, res::TextId::KeepSimulatedDeviceJson),
                                     QStringLiteral("FILE"));
  const QCommandLineOption trace(QStringLiteral("trace"),
                                 text(strings, res::TextId::WriteEveryReportExchanged),
                                 QStringLiteral("FILE"));
  const QCommandLineOption backupDir(
      QStringLiteral("backup-dir"),
      text(strings, res::TextId::BackupFolderDefault,
           qtString(settings::defaultBackupFolderTexts().spelled)),
      QStringLiteral("DIR"));
  const QCommandLineOption demoFault(
      QStringLiteral("demo-fault"),
      text(strings, res::TextId::MakeSimulatedAdapterFail) + faultNames() + QLatin1Char('.'),
      QStringLiteral("KIND"));
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      text(strings, res::TextId::ScreenshotOption),
                                      QStringLiteral("FILE"));
  const QCommandLineOption quitAfterShown(QStringLiteral("quit-after-shown"),
                                          text(strings, res::TextId::QuitAfterShownOption));
  parser.addOptions(
      {help, version, demo, demoState, demoFault, trace, backupDir, screenshot, quitAfterShown});
  parser.addPositionalArgument(QStringLiteral("SETTINGS-FILE"),
                               text(strings, res::TextId::SettingsFileToOpen),
                               QStringLiteral("[SETTINGS-FILE]"));

  // Qt's own options must be removed before parsing, or the parser would refuse them as unknown.
  const QtOptions qtOptions = splitQtOptions(arguments);
  // parse() reports an unknown option or a missing value through errorText() instead of exiting,
  // so the error comes back as a usage error.
  if (!parser.parse(qtOptions.others))
    return usageError(strings, program, parser.errorText());
  // Checked before version, so "--help --version" prints the help.
  if (parser.isSet(help))
    return ImmediateExit{0, helpText(parser, strings, program)};
  if (parser.isSet(version))
    return ImmediateExit{0, QString::fromLatin1(kProgramName) + QLatin1Char(' ') +
                                QString::fromLatin1(kProgramVersion) + QLatin1Char('\n')};
  const QStringList files = parser.positionalArguments();
  // Only one positional argument is allowed; the second one is named in the refusal.
  if (files.size() > 1)
    return usageError(strings, program,
                      text(strings, res::TextId::OneSettingsFileOnly, files.at(1)));

  ProgramOptions options;
  if (!files.isEmpty())
    options.settingsFile = files.first();
  if (parser.isSet(demo)) {
    const QString name = parser.value(demo);
    // The preset name is looked up by its UTF-8 bytes; an unknown name is refused along with the
    // list of known presets.
    if (!sim::demoPreset(name.toStdString())) {
      return usageError(strings, program,
                        text(strings, res::TextId::UnknownDemoPreset, name, presetNames()));
    }
    options.demoPreset = name;
  }
  if (parser.isSet(demoState)) {
    // --demo is read before --demo-state and --demo-fault, because both check options.demoPreset.
    if (!options.demoPreset)
      return usageError(strings, program,
                        text(strings, res::TextId::OptionNeedsDemo, QStringLiteral("--demo-state")));
    options.demoState = parser.value(demoState);
  }
  // --demo-fault may repeat. Each value is checked and kept in order, and the first unknown one
  // stops the parse.
  for (const QString& name : parser.values(demoFault)) {
    if (!options.demoPreset)
      return usageError(strings, program,
                        text(strings, res::TextId::OptionNeedsDemo, QStringLiteral("--demo-fault")));
    if (!sim::demoFaultNamed(name.toStdString())) {
      return usageError(strings, program,
                        text(strings, res::TextId::UnknownDemoFault, name, faultNames()));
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
  // The style is checked last, so an unknown style is reported only when every other option
  // passed.
  if (qtOptions.style) {
    if (!ui::qt::installedStyleName(*qtOptions.style)) {
      return usageError(strings, program,
                        text(strings, res::TextId::UnknownStyle, *qtOptions.style,
                             ui::qt::installedStyleNames().join(QStringLiteral(", "))));
    }
    options.style = qtOptions.style;
  }
  return options;
}

}  // namespace trimwerk::app
