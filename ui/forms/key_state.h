// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Inside the forms layer only: the keyboard as the system holds it, not as events tell it.

#include <QtGlobal>

namespace quiz::ui {

// True when the system says the key of this native scan code is down at this moment; false
// when it is up, or where that cannot be asked (no X server, no code).
bool keyStillDown(quint32 nativeScanCode);

} // namespace quiz::ui
