#include <QApplication>

#include "app/argument_text.h"
#include "app/command_line.h"
#include "app/console_text.h"
#include "app/process_setup.h"
#include "app/program.h"
#include "program_version.h"
#include "ui/qt/application_style.h"

int main(int argc, char* argv[]) {
  trimwerk::app::ignoreBrokenPipes();
  const trimwerk::app::CommandLineResult parsed =
      trimwerk::app::parseCommandLine(trimwerk::app::argumentsFromCommandLine(argc, argv));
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
  QApplication::setStyle(new trimwerk::ui::qt::ApplicationStyle);
  return trimwerk::app::runProgram(std::get<trimwerk::app::ProgramOptions>(parsed));
}
