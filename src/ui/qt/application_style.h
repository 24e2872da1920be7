// The style the program draws with: Fusion, the style the client area's look was made with,
// unless the user names another that is installed, as with any Qt program: Qt's `-style NAME`
// option, or else the QT_STYLE_OVERRIDE environment variable. The client area's fields and group
// boxes draw their own frames over whichever it is (WindowStyle).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace trimwerk::ui::qt {

inline constexpr char kDefaultStyleName[] = "Fusion";

// The installed styles, as Qt names them ("Windows", "Fusion", and any style plugin).
QStringList installedStyleNames();

// The installed style called `name` (in any case), as Qt names it; nullopt when there is none.
std::optional<QString> installedStyleName(const QString& name);

// The style to draw with: the one `option` names, else the one `environment` names, the first of
// them that is installed; else Fusion.
QString applicationStyleName(const std::optional<QString>& option, const QString& environment);

}  // namespace trimwerk::ui::qt
