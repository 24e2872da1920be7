#include <QApplication>
#include <exception>
#include <string_view>

#include "app/argument_text.h"
#include "app/command_line.h"
#include "app/console_text.h"
#include "app/program.h"
#include "app/program_arguments.h"
#include "app/user_language.h"
#include "link/message_text.h"
#include "program_version.h"
#include "res/text_id.h"
#include "rig/process_setup.h"
#include "settings/utf_text.h"
#include "ui/qt/application_style.h"

namespace {

// The exit status after an error nobody expected (sysexits' EX_SOFTWARE), as trimwerk-cli's.
constexpr int kExitInternalError = 70;

// The last resort: an exception that reached main. The user learns that the program stopped and
// that the ESC's settings must be read again; nothing here may throw in turn.
int reportInternalError(std::string_view what) noexcept {
  try {
    const trimwerk::res::StringTable strings(trimwerk::app::userInterfaceLanguage());
    const std::u16string what16 = trimwerk::link::utf16FromUtf8(what);
    const std::u16string text =
        trimwerk::link::formatText(strings.load(trimwerk::res::TextId::InternalError),
                                   {std::u16string_view(u"Trimwerk"), std::u16string_view(what16)});
    trimwerk::app::writeStandardError(trimwerk::settings::utf8FromUtf16(text) + "\n");
  } catch (...) {
    trimwerk::app::writeStandardError("trimwerk: internal error\n");
  }
  return kExitInternalError;
}

int run(int argc, char* argv[]) {
  trimwerk::rig::ignoreBrokenPipes();
  const trimwerk::res::StringTable strings(trimwerk::app::userInterfaceLanguage());
  const trimwerk::app::CommandLineResult parsed =
      trimwerk::app::parseCommandLine(trimwerk::app::programArguments(argc, argv), strings);
  if (const auto* exit = std::get_if<trimwerk::app::ImmediateExit>(&parsed)) {
    const std::string text = trimwerk::app::argumentBytes(exit->text);
    if (exit->exitCode == 0)
      trimwerk::app::writeStandardOutput(text);
    else
      trimwerk::app::writeStandardError(text);
    return exit->exitCode;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trimwerk"));
  QApplication::setApplicationVersion(QString::fromLatin1(trimwerk::kProgramVersion));
  const auto& options = std::get<trimwerk::app::ProgramOptions>(parsed);
  QApplication::setStyle(trimwerk::ui::qt::applicationStyleName(
      options.style, qEnvironmentVariable("QT_STYLE_OVERRIDE")));
  return trimwerk::app::runProgram(options);
}

}  // namespace

int main(int argc, char* argv[]) {
  // No exception may leave main: it would abort without a word.
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    return reportInternalError(error.what());
  } catch (...) {
    return reportInternalError("unknown exception");
  }
}
