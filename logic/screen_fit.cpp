// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace quiz {

namespace {
// Rounding noise of the division must not cost a pixel: 1366 / 683 is 2, not 1.99999.
constexpr double kSlack = 1e-9;
} // namespace

double fittedScale(Extent design, WorkArea work, FrameMargins frame, double requested) {
    // Written as a negation so that NaN, which fails every comparison, also falls back to 1.
    if (!(requested > 0.0))
        requested = 1.0;
    if (design.width <= 0 || design.height <= 0 || work.width <= 0 || work.height <= 0)
        return requested; // nothing known to fit into
    const double across = work.width - frame.left - frame.right;
    const double down = work.height - frame.top - frame.bottom;
    // The tighter direction decides: an 800 x 600 design with 1364 x 720 left inside the frame
    // gives 1.705 across and 1.2 down, so a request of 1.5 comes back as 1.2.
    const double fits = std::min(across / design.width, down / design.height);
    // The floor is applied last, so it also lifts the negative value that margins wider than the
    // work area produce.
    return std::max(kSmallestScale, std::min(requested, fits));
}

Extent scaledSize(Extent design, double scale) {
    auto scaled = [scale](int length) {
        return static_cast<int>(std::floor(length * scale + kSlack));
    };
    return {scaled(design.width), scaled(design.height)};
}

Spot centredFrame(Extent client, WorkArea work, FrameMargins frame) {
    const int outerWidth = client.width + frame.left + frame.right;
    const int outerHeight = client.height + frame.top + frame.bottom;
    // Integer halving leaves an odd spare pixel on the right or bottom.
    return {work.x + std::max(0, (work.width - outerWidth) / 2),
            work.y + std::max(0, (work.height - outerHeight) / 2)};
}

int toScreenPixels(int logical, double dpr) {
    return static_cast<int>(std::lround(logical * dpr));
}

Spot toScreenPixels(Spot logical, const ScreenPixels &screen) {
    return {screen.origin.x + toScreenPixels(logical.x - screen.origin.x, screen.dpr),
            screen.origin.y + toScreenPixels(logical.y - screen.origin.y, screen.dpr)};
}

namespace {

// Along one axis: the logical start of the client area whose screen pixel puts the frame
// nearest the centre of [from, from + room) with the frame wholly inside; nothing where no
// logical pixel does.
std::optional<int> placeAlong(int origin, int from, int room, int outer, int before, double dpr) {
    const int first = from + before;               // the client's screen pixels
    const int last = from + room - outer + before; // allowed, inclusive
    const int centred = from + std::max(0, (room - outer) / 2) + before;
    if (outer > room)
        return std::nullopt;
    const auto screenAt = [&](int logical) {
        return origin + toScreenPixels(logical - origin, dpr);
    };
    const int guess = origin + static_cast<int>(std::lround((centred - origin) / dpr));
    std::optional<int> best;
    int bestOff = 0;
    for (int logical = guess - 2; logical <= guess + 2; ++logical) {
        const int at = screenAt(logical);
        if (at < first || at > last)
            continue;
        if (const int off = std::abs(at - centred); !best || off < bestOff) {
            best = logical;
            bestOff = off;
        }
    }
    return best;
}

} // namespace

Placement placeWindow(Extent design, const ScreenPixels &screen, FrameMargins frame) {
    const double dpr = screen.dpr > 0.0 ? screen.dpr : 1.0;
    const WorkArea &work = screen.work;
    if (work.width <= 0 || work.height <= 0)
        return {1.0, scaledSize(design, 1.0), screen.origin}; // nothing known to fit into
    // At the user's scale the window's pixels are design pixels; below it, fewer.
    double scale = std::min(1.0, fittedScale(design, work, frame, dpr) / dpr);
    // Rounded to logical pixels and back, the window may end a screen pixel past the work area,
    // or fit only at a place no logical pixel reaches: a logical pixel less, until it fits.
    for (int shrink = 0; shrink < 8; ++shrink) {
        const Extent size = scaledSize(design, scale);
        const int width = toScreenPixels(size.width, dpr);
        const int height = toScreenPixels(size.height, dpr);
        const auto x = placeAlong(screen.origin.x, work.x, work.width,
                                  width + frame.left + frame.right, frame.left, dpr);
        const auto y = placeAlong(screen.origin.y, work.y, work.height,
                                  height + frame.top + frame.bottom, frame.top, dpr);
        if (x && y)
            return {scale, size, {*x, *y}};
        if (scale * dpr <= kSmallestScale + kSlack || design.width <= 0 || design.height <= 0)
            break;
        // The tighter axis a logical pixel shorter.
        const double across = x ? 1.0 : static_cast<double>(size.width - 1) / design.width;
        const double down = y ? 1.0 : static_cast<double>(size.height - 1) / design.height;
        scale = std::max(kSmallestScale / dpr, std::min(across, down));
    }
    // Too large for the work area even so: its top left at the work area's, as near as the
    // logical pixels go.
    const Extent size = scaledSize(design, scale);
    auto start = [dpr](int origin, int from, int before) {
        return origin + static_cast<int>(std::ceil((from + before - origin) / dpr - kSlack));
    };
    return {
        scale,
        size,
        {start(screen.origin.x, work.x, frame.left), start(screen.origin.y, work.y, frame.top)}};
}

} // namespace quiz
