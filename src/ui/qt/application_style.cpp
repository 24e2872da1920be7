/*
 * Picks the style name: the option first, then the environment value, each matched
 * case-insensitively against Qt's installed styles. Empty or uninstalled names fall through to the
 * default.
 */
#include "ui/qt/application_style.h"

#include <QStyleFactory>

namespace trimwerk::ui::qt {

QStringList installedStyleNames() {
  return QStyleFactory::keys();
}

std::optional<QString> installedStyleName(const QString& name) {
  for (const QString& installed : installedStyleNames()) {
    // Returns Qt's own spelling, such as "Fusion" for "fusion".
    if (installed.compare(name, Qt::CaseInsensitive) == 0)
      return installed;
  }
  return std::nullopt;
}

QString applicationStyleName(const std::optional<QString>& option, const QString& environment) {
  for (const std::optional<QString>& asked : {option, std::optional<QString>(environment)}) {
    if (!asked || asked->isEmpty())
      continue;
    if (const std::optional<QString> installed = installedStyleName(*asked))
      return *installed;
  }
  return QString::fromLatin1(kDefaultStyleName);
}

}  // namespace trimwerk::ui::qt
