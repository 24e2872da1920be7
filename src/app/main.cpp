#include <QApplication>
#include <iostream>

#include "app/argument_text.h"
#include "app/command_line.h"
#include "app/process_setup.h"
#include "app/program.h"
#include "program_version.h"
#include "ui/qt/application_style.h"

int main(int argc, char* argv[]) {
  trimwerk::app::ignoreBrokenPipes();
  const trimwerk::app::CommandLineResult parsed =
      trimwerk::app::parseCommandLine(trimwerk::app::argumentsFromCommandLine(argc, argv));
  if (const auto* exit = std::get_if<trimwerk::app::ImmediateExit>(&parsed)) {
    (exit->exitCode == 0 ? std::cout : std::cerr)
        << trimwerk::app::argumentBytes(exit->text) << std::flush;
    return exit->exitCode;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trimwerk"));
  QApplication::setApplicationVersion(QString::fromLatin1(trimwerk::kProgramVersion));
  QApplication::setStyle(new trimwerk::ui::qt::ApplicationStyle);
  return trimwerk::app::runProgram(std::get<trimwerk::app::ProgramOptions>(parsed));
}
