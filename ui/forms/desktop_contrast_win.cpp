// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/desktop_contrast.h"
#include "forms/desktop_contrast_platform.h"

namespace quiz::ui {

// Windows has neither X settings nor the settings portal.
QByteArray readXSettings() {
    return {};
}

void askPortalForContrast(std::function<void(bool)>) {}

} // namespace quiz::ui
