// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the system offers desktop_contrast, one file per system.

#include <QByteArray>

namespace quiz::ui {

// The X settings manager's _XSETTINGS_SETTINGS property for Qt's screen, or nothing (no X,
// no settings manager).
QByteArray readXSettings();

// The system's own high-contrast switch, where it has one (Windows' Ease of Access setting).
bool systemAsksForHighContrast();

} // namespace quiz::ui
