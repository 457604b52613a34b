// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether the desktop asks for high contrast, from what it says without loading its toolkit:
// GTK_THEME, the GTK theme XSETTINGS names (GNOME's high-contrast switch sets it), a KDE
// colour scheme named for high contrast in kdeglobals, the settings portal's contrast.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace quiz::ui {

// A GTK theme made for high contrast: HighContrast, HighContrast:dark, HighContrastInverse.
bool highContrastTheme(QStringView gtkTheme);

// kdeglobals names a high-contrast colour scheme ([General] ColorScheme, such as
// BreezeHighContrast).
bool highContrastKdeScheme(const QByteArray &kdeglobals);

// Net/ThemeName from the X settings manager's _XSETTINGS_SETTINGS property, if it is there.
std::optional<QString> xsettingsThemeName(const QByteArray &settings);

// What the environment, kdeglobals and XSETTINGS say at start (one X property read).
bool desktopAsksForHighContrast();

// The settings portal's org.freedesktop.appearance contrast, asked without waiting when a
// session bus exists: `answer` is called later with true if it asks for high contrast, and
// again each time the portal says the setting changed.
void askPortalForContrast(std::function<void(bool)> answer);

} // namespace quiz::ui
