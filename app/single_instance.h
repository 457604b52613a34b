// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quiz::app {

// One test per display, as desktop programs do it: the first start on a display owns the
// program's name for that display on the session bus, and a second start there asks that one
// to bring its shown window to the front, with the keyboard, instead of opening a second test
// beside it. A start on another display of the same account (same bus) opens its own test.
//
// Call once Qt runs and before any window is shown, and only when a session bus exists.
// True: a running copy took the request, and this start is to end with status 0. False:
// this start goes on and answers such requests from now on, or the bus could not settle it
// (no name service, no answer), and it goes on as it would without a bus.
bool handedToRunningCopy();

} // namespace quiz::app
