// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the X server itself says of a top-level window's place, for the placement check.
// Qt's own geometry() is what Qt last asked for or was told: a window manager that drops a
// move made while it is still framing a window leaves Qt believing the window is where it
// never went. Lengths are the screen's own pixels. Everything here answers nothing when the
// program does not run on X.

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QWindow>

#include <optional>

namespace quiz::ui::x11 {

struct Placement {
    QPoint client;                 // the client area's top left on the root window
    QSize size;                    // the client area's size
    std::optional<QMargins> frame; // _NET_FRAME_EXTENTS, once the window manager has set it
};

// Whether the program runs on X; asks the server nothing.
[[nodiscard]] bool available();

// Two round trips to the server; nothing when not on X or when the window is gone.
[[nodiscard]] std::optional<Placement> placementOf(const QWindow &window);

// Asks the window manager to put the client area's top left there, past Qt: Qt sends no
// request for a place it believes the window already has.
void moveClient(const QWindow &window, QPoint client);

} // namespace quiz::ui::x11
