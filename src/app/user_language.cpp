/*
 * Maps the first of the system's interface languages, or the locale's name when that list is
 * empty, to a res::Language.
 */
#include "app/user_language.h"

#include <QLocale>
#include <QStringList>

namespace trimwerk::app {

res::Language userInterfaceLanguage() {
  const QStringList languages = QLocale::system().uiLanguages();
  const QString name = languages.isEmpty() ? QLocale::system().name() : languages.first();
  return res::languageForLocaleName(name.toStdString());
}

}  // namespace trimwerk::app
