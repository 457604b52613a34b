// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/desktop_contrast.h"
#include "forms/desktop_contrast_platform.h"

#include <windows.h>

namespace quiz::ui {

// Windows has neither X settings nor the settings portal.
QByteArray readXSettings() {
    return {};
}

// Settings > Accessibility > Contrast themes (Windows 11), High contrast (Windows 10).
bool systemAsksForHighContrast() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) != 0 &&
           (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void askPortalForContrast(std::function<void(bool)>) {}

} // namespace quiz::ui
