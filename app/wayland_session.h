// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quiz::app {

// On a Wayland session that also offers an X display (XWayland), asks Qt for X first and for
// Wayland only when X cannot be reached: under X the program places, frames and limits its
// windows itself. A platform named in QT_QPA_PLATFORM is obeyed. Call before QApplication.
void preferX11OnWayland();

// Ends a native Wayland run at once, with `code`, once the program's windows are gone: Qt's own
// Wayland tear-down can wait forever on its event thread. Under the sanitizers the leak check
// runs first, as it would at exit. Returns on any other platform, whose tear-down is ordinary.
// Call after QApplication::exec(), with the program's objects destroyed.
void endNativeWaylandRun(int code);

} // namespace quiz::app
