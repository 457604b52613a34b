// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_fit.h"

#include <algorithm>
#include <cmath>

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

} // namespace quiz
