// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Once the program runs: when the display goes away (the X server or the Wayland compositor
// stops, the session ends), Qt ends the program with a message of its own that does not say
// which program spoke. The program says it instead, in one line in the user's language
// (start_diagnosis.h, lostDisplay), and ends with status 1 without a core dump. Every other
// message of Qt's goes on as before.

namespace quiz::app {

void sayWhenTheDisplayIsLost();

} // namespace quiz::app
