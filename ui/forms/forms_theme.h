// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The forms layer's look and start settings: fixed colour roles, the design fonts mapped to
// installed faces, the program's own palette and style, and what the desktop may not lend.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <string_view>

class QApplication;

namespace quiz::ui {

// Desktop colour roles. The designs are drawn for a light desktop, so these are fixed rather
// than taken from the current theme.
enum class ColorRole {
    WindowBackground,
    WindowText,
    ButtonText,
    ActiveBorder,
    InactiveBorder,
    ScrollBar,
};
QColor roleColor(ColorRole role);

// Text on the dark and inverted grounds of the designs.
inline constexpr QColor kWhiteText{255, 255, 255};

// Points to pixels at 96 dpi, whatever the screen says.
int pointsToPixels(double points);

// A design font ("Arial", "MS Sans Serif") mapped to an installed face that has Cyrillic.
QFont designFont(std::string_view family, double points, bool bold = false);

// The desktop's default dialog font: "MS Sans Serif" 8.25 pt.
QFont dialogFont();

// The font of the windows' push and answer buttons: "MS Sans Serif" 9.75 pt.
QFont buttonFont();

// The face a design family maps to on this machine.
QString mappedFamily(std::string_view family);

// Turns away what the desktop would lend the program: its theme plugin (colours, fonts, icons
// of GTK or KDE) and its input method (there is no text input). Call before QApplication.
void declineDesktopSettings();

// The program's own light palette, the same on every desktop.
QPalette programPalette();

// The colour of every control's boundary: the answer circle and the push button's frame,
// at least 3:1 against each window's background.
QColor controlBorder();

// High contrast, when the desktop asks for it (see desktop_contrast): every text black or
// white, whichever stands out more from what lies behind it, and the focus cue a solid frame
// two pixels wide; the layout and every other colour as designed. Off, the design's colours.
[[nodiscard]] bool highContrast();
// Repaints every window when it changes.
void setHighContrast(bool on);

// WCAG's contrast ratio of two colours, 1 to 21.
[[nodiscard]] double contrastRatio(QColor a, QColor b);

// Black or white, whichever contrasts more with `ground`.
[[nodiscard]] QColor textOn(QColor ground);

// Style, palette and quit behaviour for the whole program, and whether the desktop asks for
// high contrast. Call once after QApplication.
void initPlatform(QApplication &app);

// UTF-8 text, such as the design's literals, as a QString.
QString qs(std::string_view utf8);

} // namespace quiz::ui
