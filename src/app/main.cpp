#include <QApplication>
#include <QStyleFactory>
#include <iostream>

#include "app/command_line.h"
#include "app/program.h"
#include "program_version.h"

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  const trimwerk::app::CommandLineResult parsed = trimwerk::app::parseCommandLine(arguments);
  if (const auto* exit = std::get_if<trimwerk::app::ImmediateExit>(&parsed)) {
    (exit->exitCode == 0 ? std::cout : std::cerr) << exit->text.toStdString() << std::flush;
    return exit->exitCode;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Trimwerk"));
  QApplication::setApplicationVersion(QString::fromLatin1(trimwerk::kProgramVersion));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  return trimwerk::app::runProgram(std::get<trimwerk::app::ProgramOptions>(parsed));
}
