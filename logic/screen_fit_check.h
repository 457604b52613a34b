// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A shown window brought to its placement against what the window system says of it. A
// window manager still framing a window may drop a move or a resize, or frame it other than
// assumed and say so only later; a screen change may come while the user has the window
// elsewhere. Every answer the window system gives is judged here, as data; the caller applies
// the step and asks again a little later, until the window stands where it was placed, frame
// included, wholly inside the work area.

#include "screen_fit.h"

#include <optional>

namespace quiz {

// What the window system says of a shown window, in screen pixels.
struct Seen {
    Spot client; // the client area's top left
    Extent size; // the client area
    // The frame drawn around it, once known (on X, _NET_FRAME_EXTENTS; none at all where no
    // window manager runs).
    std::optional<FrameMargins> frame;
};

class ScreenFitCheck {
public:
    enum class Step {
        Wait,     // not there yet, or not long enough: ask the window system again later
        Place,    // a new placement (placement()): draw the window at its scale and put it there
        AskAgain, // the window is not where it was put: ask for placement() again, past any cache
        Done,     // placed; the window is the user's to move until the next placement
    };

    explicit ScreenFitCheck(Extent design)
        : design_(design) {}

    // A placement for this screen, with this frame where none has been seen yet; answers it.
    // Every screen change (geometry, work area, scale) starts one, `afterScreenChange`: the
    // window manager is then still at work on the new screen (moving its panel, keeping
    // windows on the screen) and the window is watched for longer.
    Placement place(const ScreenPixels &screen, FrameMargins frame, bool afterScreenChange = false);

    // Judges an answer of the window system. Only timed answers (`timed`, a fixed interval
    // apart) count towards asking again and towards standing still; any answer may show a
    // frame other than the one placed for.
    Step judge(const Seen &seen, bool timed);

    [[nodiscard]] const Placement &placement() const { return placement_; }
    [[nodiscard]] FrameMargins frame() const { return frame_; }
    [[nodiscard]] bool settling() const { return settling_; }

    // A frame other than assumed that moves the window by no more than this leaves it be.
    static constexpr int kNearEnough = 2;
    // How many timed answers in a row must find the window placed before it is left be; after
    // a screen change, more.
    static constexpr int kSteady = 3;
    static constexpr int kSteadyAfterScreenChange = 25;
    // How often a window found elsewhere is asked again per placement: after 1, 2, 4, ...
    // timed answers, so that a window manager slowed for seconds is still asked.
    static constexpr int kMostAsks = 8;
    // A window manager may make a resizable window a few pixels larger than asked (mutter
    // rounds to its size increment): drawn smaller by as much, up to this, the frame fits.
    static constexpr int kMostTrim = 8;

private:
    [[nodiscard]] Placement planFor(FrameMargins frame) const;
    [[nodiscard]] bool inside(Spot client, Extent size, FrameMargins frame) const;

    Extent design_;
    ScreenPixels screen_;
    FrameMargins frame_;
    Extent trim_;
    Placement placement_;
    Spot wantAt_; // placement_ in screen pixels
    Extent wantSize_;
    int asks_ = 0;
    int sinceAsk_ = 0; // timed answers since the placement or the last ask
    int steady_ = 0;
    int steadyNeeded_ = kSteady;
    std::optional<Extent> lastSize_;
    bool settling_ = false;
};

} // namespace quiz
