// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>
#include <QPointF>
#include <QRect>

namespace quiz::ui {

inline constexpr int kGraphWidth = 360;
inline constexpr int kGraphHeight = 359;

// The graph picture's geometry, in its pixels (columns from the left, rows from the top).
namespace graph {
// The plane's point (x, y) lies at column kOriginColumn + kColumnsPerUnit * x and row
// kOriginRow - kRowsPerUnit * y.
inline constexpr double kOriginColumn = 179.1;
inline constexpr double kColumnsPerUnit = 22.5;
inline constexpr double kOriginRow = 220.7;
inline constexpr double kRowsPerUnit = 22.53;

// Whole units that have a grid line inside the picture.
inline constexpr int kGridMinX = -7;
inline constexpr int kGridMaxX = 7;
inline constexpr int kGridMinY = -6;
inline constexpr int kGridMaxY = 9;

// Solid arrowheads at the positive ends of the axes, kArrowLength long and twice
// kArrowHalfWidth wide: the x one from its base column to its tip's edge, the y one from its
// base row up through the top edge, which cuts off its tip.
inline constexpr int kArrowLength = 10;
inline constexpr int kArrowHalfWidth = 3;
inline constexpr int kXArrowBaseColumn = 348;
inline constexpr int kXArrowTipEdge = kXArrowBaseColumn + kArrowLength; // tip in column 357
inline constexpr int kYArrowBaseRow = 7;

// Tick labels: digits kDigitRows tall; those of the x axis on rows kXDigitTopRow to
// kXDigitBottomRow, centred under their ticks; those of the y axis starting at column
// kYLabelColumn, centred on their grid lines. Each sits on a white box over the columns its
// digits span in full, a row taller than them above and below.
inline constexpr int kDigitRows = 7;
inline constexpr int kXDigitTopRow = 225;
inline constexpr int kXDigitBottomRow = kXDigitTopRow + kDigitRows - 1;
inline constexpr int kYLabelColumn = 182;

// The axis names fill these boxes.
inline constexpr QRect kXNameBox{353, 229, 5, 6}; // columns 353..357, rows 229..234
inline constexpr QRect kYNameBox{166, 4, 5, 8};   // columns 166..170, rows 4..11
} // namespace graph

// Where the point (x, y) of the plane lies in the graph picture, in pixels.
QPointF graphPixel(double x, double y);

// The graph of y = 2/x for question 4, drawn once, on first call.
const QImage &graphPicture();

// The same graph for a screen of the given device-pixel ratio: ceil(360 * dpr) x
// ceil(359 * dpr) device pixels, with that ratio set, drawn once per ratio and contrast. In
// high contrast its digits are drawn unsmoothed, solid black; all else is the same.
const QImage &graphPicture(qreal dpr, bool highContrast = false);

// Draws the graph afresh on every call; graphPicture() keeps the first result.
QImage drawGraphPicture(qreal dpr = 1.0, bool highContrast = false);

// The window icon's pixel design at one of its sizes (16, 32, 48, 64), ARGB32 with transparency.
QImage iconImage(int size);

// All sizes of the window icon, shared by the three windows.
const QIcon &windowIcon();

} // namespace quiz::ui
