// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the X server itself says of a top-level window's place, for the placement check.
// Qt's own geometry() is what Qt last asked for or was told: a window manager that drops a
// move made while it is still framing a window leaves Qt believing the window is where it
// never went. Lengths are the screen's own pixels. Everything here answers nothing when the
// program does not run on X (a platform without X links a file that answers nothing).

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <optional>

namespace quiz::ui::x11 {

struct Geometry {
    QPoint client;                 // the client area's top left on the root window
    QSize size;                    // the client area's size
    std::optional<QMargins> frame; // _NET_FRAME_EXTENTS, once the window manager has set it
};

// Whether the program runs on X; asks the server nothing.
[[nodiscard]] bool available();

// Two round trips to the server; nothing when not on X or when the window is gone.
[[nodiscard]] std::optional<Geometry> geometryOf(const QWindow &window);

// Whether a window manager runs: one owns the WM_S selection of the window's screen, or
// names its check window in _NET_SUPPORTING_WM_CHECK. True when not on X.
[[nodiscard]] bool windowManagerRuns();

// Asks for the client area there and of that size, past Qt: Qt sends no request for a
// geometry it believes the window already has.
void configureClient(const QWindow &window, QRect client);

} // namespace quiz::ui::x11
