// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// On Windows there is no X server to ask: the system puts a window where Qt asks, and Qt's
// geometry and frame margins are the system's own (it reads them back from every move and
// resize). WindowFit then judges its placement by Qt's word.

#include "placement/x11_window.h"

namespace quiz::ui::x11 {

bool available() {
    return false;
}

std::optional<Geometry> geometryOf(const QWindow &) {
    return std::nullopt;
}

bool windowManagerRuns() {
    return true;
}

void configureClient(const QWindow &, QRect) {}

} // namespace quiz::ui::x11
