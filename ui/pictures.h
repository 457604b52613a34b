// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>
#include <QPointF>

namespace quiz::ui {

inline constexpr int kGraphWidth = 360;
inline constexpr int kGraphHeight = 359;

// Where the point (x, y) of the plane lies in the graph picture, in pixels.
QPointF graphPixel(double x, double y);

// The graph of y = 2/x for question 4, drawn once, on first call.
const QImage &graphPicture();

// The same graph for a screen of the given device-pixel ratio: ceil(360 * dpr) x
// ceil(359 * dpr) device pixels, with that ratio set, drawn once per ratio.
const QImage &graphPicture(qreal dpr);

// Draws the graph afresh on every call; graphPicture() keeps the first result.
QImage drawGraphPicture(qreal dpr = 1.0);

// The window icon's pixel design at one of its sizes (16, 32, 48, 64), ARGB32 with transparency.
QImage iconImage(int size);

// All sizes of the window icon, shared by the three windows.
const QIcon &windowIcon();

} // namespace quiz::ui
