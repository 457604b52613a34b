// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

namespace quiz::packaging {

// The sizes of the hicolor theme's WxH/apps folders the program installs an icon in.
inline constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128};

// The theme icon at one of those sizes: the window icon's own design where one was drawn at
// that size; at 128 px the 64 px design with every pixel a 2 x 2 square, so a launcher's grid
// shows the pixel art sharp instead of scaling a small icon up blurred. Null at other sizes.
QImage themeIconImage(int size);

// The scalable icon: the 64 px design as SVG squares of one pixel each (runs of one colour
// in a row merged), drawn without antialiasing, so it is the same picture at any size.
QByteArray themeIconSvg();

} // namespace quiz::packaging
