// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Inside the forms layer only: what its buttons' key handling tells its windows.

class QEvent;

namespace quiz::ui {

// True while a control handles a key that works the window (Tab, an arrow, Space, Return):
// a window shown meanwhile starts with its focus cues drawn.
bool cueKeyBeingHandled();

// Tab, an arrow, Space, Return or Enter, pressed or let go: a key that works the window.
bool keyWorksWindow(const QEvent *event);

} // namespace quiz::ui
