// The Windows icon file (.ico): every size of the application icon in one file, for the program's
// icon resource, the Start menu and the setup program.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <array>

namespace artwork {

// The sizes the Windows icon holds: the shell shows 16 to 256 pixels.
inline constexpr std::array<int, 7> kWindowsIconSizes{16, 24, 32, 48, 64, 128, 256};

// Result: an .ico file holding `images` (square, 1 to 256 pixels, 32-bit with alpha), each as a
// PNG, which Windows reads since Vista; empty when an image does not fit the format.
QByteArray makeWindowsIcon(const QList<QImage>& images);

}  // namespace artwork
