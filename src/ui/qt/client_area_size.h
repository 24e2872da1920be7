// The size of the window's client area, fixed: the controls reach x 910 and y 640. The artwork is
// packed at this size when the program is built.
#pragma once

namespace trimwerk::ui::qt {

inline constexpr int kClientWidth = 920;
inline constexpr int kClientHeight = 648;

}  // namespace trimwerk::ui::qt
