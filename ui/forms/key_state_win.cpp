// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/key_state.h"

namespace quiz::ui {

// Windows sends a held key as presses alone, each marked a repeat: a release is always the
// key let go.
bool keyStillDown(quint32) {
    return false;
}

} // namespace quiz::ui
