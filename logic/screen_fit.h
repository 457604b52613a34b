// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How large a window laid out in design pixels is drawn on a screen, and where it goes.
// Lengths are in the screen's own pixels (device pixels) unless said otherwise; a scale is
// screen pixels per design pixel. The window system may count in logical pixels of `dpr`
// screen pixels each (Qt does): `placeWindow` answers in those.

namespace quiz {

struct Extent {
    int width = 0;
    int height = 0;
    friend bool operator==(const Extent &, const Extent &) = default;
};

struct Spot {
    int x = 0;
    int y = 0;
    friend bool operator==(const Spot &, const Spot &) = default;
};

// The part of a screen left for windows beside the desktop's panels.
struct WorkArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WorkArea &, const WorkArea &) = default;
};

// What the window manager's frame adds around the client area.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameMargins &, const FrameMargins &) = default;
};

// Below this a window would be unreadable; it is drawn at this scale and may then be cut.
inline constexpr double kSmallestScale = 0.25;

// The scale the user asked for (the desktop's scale factor) when the window, frame included,
// fits the work area at it; else the largest that fits, which is below 1 when the design is
// larger than the screen. Never larger than asked, never below kSmallestScale.
double fittedScale(Extent design, WorkArea work, FrameMargins frame, double requested);

// Where the frame's top left goes: the frame centred on the work area, and never above or
// left of it, so a window too large for it still shows its title bar and its top left.
Spot centredFrame(Extent client, WorkArea work, FrameMargins frame);

// The window's client area drawn at `scale` (window pixels per design pixel): the one size
// the window gets.
Extent scaledSize(Extent design, double scale);

// A screen as a window system counting in logical pixels sees it. Logical and screen pixels
// share the screen's top left; a logical point or length L lies at round(L * dpr) past it.
struct ScreenPixels {
    Spot origin;   // the screen's top left, in both
    WorkArea work; // in screen pixels
    double dpr = 1.0;
};

[[nodiscard]] int toScreenPixels(int logical, double dpr);
[[nodiscard]] Spot toScreenPixels(Spot logical, const ScreenPixels &screen);

// Where a window goes, in logical pixels.
struct Placement {
    double scale = 1.0; // window (logical) pixels per design pixel
    Extent size;        // the client area: scaledSize(design, scale)
    Spot clientAt;      // the client area's top left
    friend bool operator==(const Placement &, const Placement &) = default;
};

// The window at the user's scale (dpr) where its frame fits the work area, else at the largest
// scale that does, centred on the work area and never above or left of it, all in whole
// logical pixels: once rounded to the screen's pixels, the frame still lies wholly inside.
[[nodiscard]] Placement placeWindow(Extent design, const ScreenPixels &screen, FrameMargins frame);

} // namespace quiz
