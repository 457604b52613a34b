// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_fit_check.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quiz {

namespace {

bool near(Spot a, Spot b, int by) {
    return std::abs(a.x - b.x) <= by && std::abs(a.y - b.y) <= by;
}

} // namespace

Placement ScreenFitCheck::planFor(FrameMargins frame) const {
    ScreenPixels trimmed = screen_;
    trimmed.work.width -= trim_.width;
    trimmed.work.height -= trim_.height;
    return placeWindow(design_, trimmed, frame);
}

bool ScreenFitCheck::inside(Spot client, Extent size, FrameMargins frame) const {
    const WorkArea &w = screen_.work;
    return client.x - frame.left >= w.x && client.y - frame.top >= w.y &&
           client.x + size.width + frame.right <= w.x + w.width &&
           client.y + size.height + frame.bottom <= w.y + w.height;
}

Placement ScreenFitCheck::place(const ScreenPixels &screen, FrameMargins frame,
                                bool afterScreenChange) {
    if (afterScreenChange)
        steadyNeeded_ = kSteadyAfterScreenChange;
    else if (!settling_)
        steadyNeeded_ = kSteady;
    screen_ = screen;
    frame_ = frame;
    placement_ = planFor(frame);
    wantAt_ = toScreenPixels(placement_.clientAt, screen_);
    wantSize_ = {toScreenPixels(placement_.size.width, screen_.dpr),
                 toScreenPixels(placement_.size.height, screen_.dpr)};
    asks_ = sinceAsk_ = steady_ = 0;
    lastSize_.reset();
    settling_ = true;
    return placement_;
}

ScreenFitCheck::Step ScreenFitCheck::judge(const Seen &seen, bool timed) {
    if (!settling_)
        return Step::Done;
    // A frame other than the one placed for: placed again for it, unless that would move the
    // window by a pixel or two and its frame fits as it stands (a move while the window
    // manager still frames the window may be lost).
    if (seen.frame && *seen.frame != frame_) {
        const Placement again = planFor(*seen.frame);
        const bool small = again.scale == placement_.scale &&
                           near(toScreenPixels(again.clientAt, screen_), wantAt_, kNearEnough);
        if (!small || !inside(wantAt_, wantSize_, *seen.frame)) {
            place(screen_, *seen.frame);
            return Step::Place;
        }
        frame_ = *seen.frame;
    }
    if (!timed)
        return Step::Wait; // the rest wants answers a fixed interval apart
    ++sinceAsk_;
    const FrameMargins frame = seen.frame.value_or(frame_);
    const std::optional<Extent> before = std::exchange(lastSize_, seen.size);
    const bool at = near(seen.client, wantAt_, kNearEnough);
    bool sized = seen.size == wantSize_;
    if (at && !sized && before == seen.size && seen.size.width >= wantSize_.width &&
        seen.size.height >= wantSize_.height && seen.size.width - wantSize_.width <= kMostTrim &&
        seen.size.height - wantSize_.height <= kMostTrim) {
        // Made larger than asked, and kept so: where the frame then leaves the work area, the
        // window is drawn smaller by as much.
        const WorkArea &w = screen_.work;
        const int overX = seen.client.x + seen.size.width + frame.right - (w.x + w.width);
        const int overY = seen.client.y + seen.size.height + frame.bottom - (w.y + w.height);
        if (overX <= 0 && overY <= 0) {
            sized = true;
        } else if (trim_.width + std::max(0, overX) <= kMostTrim &&
                   trim_.height + std::max(0, overY) <= kMostTrim) {
            trim_.width += std::max(0, overX);
            trim_.height += std::max(0, overY);
            place(screen_, frame);
            return Step::Place;
        }
    }
    // Framed, where asked, the frame wholly inside the work area (or as near as a window too
    // large for it gets), for a few answers in a row: left be. A window not framed yet may
    // still be moved by its framing.
    if (at && sized && !seen.frame) {
        steady_ = 0;
        return Step::Wait;
    }
    if (at && sized &&
        (inside(seen.client, seen.size, frame) || !inside(wantAt_, wantSize_, frame))) {
        if (++steady_ >= steadyNeeded_) {
            settling_ = false;
            return Step::Done;
        }
        return Step::Wait;
    }
    steady_ = 0;
    // Elsewhere, or another size: a window manager may drop a request it gets while it frames
    // the window or changes the screen, and the window system, believing the window went
    // there, would never ask again. Asked again, less and less often.
    if (asks_ < kMostAsks && sinceAsk_ >= (1 << asks_)) {
        ++asks_;
        sinceAsk_ = 0;
        return Step::AskAgain;
    }
    return Step::Wait;
}

} // namespace quiz
