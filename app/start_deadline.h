// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A start that has no window on screen within a fixed, generous time says so in one line and
// ends with status 1, rather than wait in silence: a display that takes the connection and
// never answers, a window manager that never maps the window.

namespace quiz::app {

// Starts the clock; the line is made now, in the user's language, and said to the standard
// error as it is now. Call before Qt connects to the display.
void armStartDeadline();

// Qt has connected: a later silence is the display's or its window manager's.
void startDeadlineConnected();

// The clock stops when the first window is exposed, or now if none is to come.
void stopStartDeadlineWhenShown();
void stopStartDeadline();

} // namespace quiz::app
