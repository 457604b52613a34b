// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How large a window laid out in design pixels is drawn on a screen, and where it goes.
// Every length here is in the screen's own pixels (device pixels); a scale is screen pixels
// per design pixel.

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
};

// What the window manager's frame adds around the client area.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Below this a window would be unreadable; it is drawn at this scale and may then be cut.
inline constexpr double kSmallestScale = 0.25;

// The scale the user asked for (the desktop's scale factor) when the window, frame included,
// fits the work area at it; else the largest that fits, which is below 1 when the design is
// larger than the screen. Never larger than asked, never below kSmallestScale.
double fittedScale(Extent design, WorkArea work, FrameMargins frame, double requested);

// The client size of the design drawn at `scale`, in whole pixels that never overshoot.
Extent scaledSize(Extent design, double scale);

// Where the frame's top left goes: the frame centred on the work area, and never above or
// left of it, so a window too large for it still shows its title bar and its top left.
Spot centredFrame(Extent client, WorkArea work, FrameMargins frame);

} // namespace quiz
