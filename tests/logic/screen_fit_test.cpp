// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_fit.h"

#include <gtest/gtest.h>

#include <string>

using namespace quiz;

namespace {
// Window sizes at scale 1, before any fitting.
constexpr Extent kTest{914, 632};
constexpr Extent kWelcome{640, 480};
constexpr Extent kResults{649, 480};

// Frames as the window managers draw them (_NET_FRAME_EXTENTS), in screen pixels.
constexpr FrameMargins kFluxbox{1, 20, 1, 1};
// The second value is the title bar's height, unlike the left, right, top, bottom order of
// _NET_FRAME_EXTENTS. This frame adds 5 + 5 = 10 pixels to the width and 24 + 5 = 29 to the
// height.
constexpr FrameMargins kIcewm{5, 24, 5, 5};
constexpr FrameMargins kNoFrame{};
} // namespace

TEST(ScreenFit, ChosenScaleByScreenWorkAreaAndRequest) {
    struct Row {
        const char *screen;
        WorkArea work;
        FrameMargins frame;
        Extent design;
        double requested;
        double chosen; // to three places
        Extent client; // what the screen then shows, in its own pixels
    };
    // The frame is taken off the work area first, then the tighter side sets the scale, capped at
    // the request. For the test window on 1366x742 under icewm, the height gives (742 - 29) / 632
    // = 1.128 and the width (1366 - 10) / 914 = 1.484, so a request of 1.5 becomes 1.128. Client
    // sizes round down: 914 x 1.128 is shown as 1031, and at 800x600 the height of 551.8 becomes
    // 551.
    const Row rows[] = {
        // Fits as asked: drawn at the user's scale.
        {"1024x768, fluxbox", {0, 0, 1024, 768}, kFluxbox, kTest, 1.0, 1.0, {914, 632}},
        {"1366x768, icewm taskbar", {0, 0, 1366, 742}, kIcewm, kTest, 1.0, 1.0, {914, 632}},
        {"1366x768 at 125 %, welcome", {0, 0, 1366, 742}, kIcewm, kWelcome, 1.25, 1.25, {800, 600}},
        {"2560x1440 at 200 %", {0, 0, 2560, 1440}, kFluxbox, kTest, 2.0, 2.0, {1828, 1264}},
        // A scaled laptop screen: the height decides.
        {"1366x768 at 150 %, icewm", {0, 0, 1366, 742}, kIcewm, kTest, 1.5, 1.128, {1031, 713}},
        {"1366x768 at 150 %, fluxbox toolbar",
         {0, 0, 1366, 748},
         kFluxbox,
         kTest,
         1.5,
         1.150,
         {1051, 727}},
        {"1366x768 at 150 %, results", {0, 0, 1366, 742}, kIcewm, kResults, 1.5, 1.485, {964, 713}},
        {"1920x1080 at 200 %", {0, 0, 1920, 1080}, kFluxbox, kTest, 2.0, 1.676, {1531, 1059}},
        // Smaller than the design: below 1.
        {"800x600 projector", {0, 0, 800, 600}, kFluxbox, kTest, 1.0, 0.873, {798, 551}},
        {"800x600 projector, welcome", {0, 0, 800, 600}, kFluxbox, kWelcome, 1.0, 1.0, {640, 480}},
        {"768x1366 portrait: the width decides",
         {0, 0, 768, 1366},
         kIcewm,
         kTest,
         1.0,
         0.829,
         {758, 524}},
        {"1280x600, no frame known yet",
         {0, 0, 1280, 600},
         kNoFrame,
         kTest,
         1.0,
         0.949,
         {867, 600}},
        {"a work area beside a left panel",
         {48, 0, 752, 600},
         kFluxbox,
         kTest,
         1.0,
         0.821,
         {750, 518}},
        // Nothing sensible to fit into, or nothing asked: the request, else 1.
        {"no work area known", {0, 0, 0, 0}, kFluxbox, kTest, 1.5, 1.5, {1371, 948}},
        {"no scale asked", {0, 0, 1280, 1024}, kFluxbox, kTest, 0.0, 1.0, {914, 632}},
        // A screen far too small: readable, and cut.
        {"160x120", {0, 0, 160, 120}, kFluxbox, kTest, 1.0, kSmallestScale, {228, 158}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.screen);
        const double chosen = fittedScale(row.design, row.work, row.frame, row.requested);
        // Half a unit in the third decimal place, the precision of the table.
        EXPECT_NEAR(chosen, row.chosen, 0.0005);
        // Uses the computed scale and not the table's rounded one, which could land a pixel short:
        // 914 x 1.128 is 1030.99, which rounds down to 1030 instead of 1031.
        EXPECT_EQ(scaledSize(row.design, chosen), row.client);
    }
}

// Over screens from 640x480 to 4K, scales 1 to 3, with and without a frame: the window with
// its frame always fits, and one pixel more along the tighter side would not.
TEST(ScreenFit, AlwaysFitsAndIsTheLargestThatDoes) {
    // The uneven steps of 97 and 89 pixels bring in many sizes that do not divide neatly, where
    // rounding errors would show.
    for (const Extent design : {kTest, kWelcome, kResults})
        for (int w = 640; w <= 3840; w += 97)
            for (int h = 480; h <= 2160; h += 89)
                for (const double requested : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
                    for (const FrameMargins frame : {kNoFrame, kIcewm}) {
                        const WorkArea work{0, 0, w, h};
                        const double s = fittedScale(design, work, frame, requested);
                        const Extent c = scaledSize(design, s);
                        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " +
                                     std::to_string(requested));
                        // ASSERT ends the test at the first bad combination, which the trace
                        // names, instead of repeating the failure across thousands of others.
                        ASSERT_LE(s, requested);
                        ASSERT_LE(c.width + frame.left + frame.right, w);
                        ASSERT_LE(c.height + frame.top + frame.bottom, h);
                        // At the requested scale the user's wish is the limit, so there may be
                        // room left on both sides and tightness proves nothing.
                        if (s < requested) {
                            // Allows one unused pixel, because sizes round down. In a 640-pixel
                            // area without a frame, client widths of 639 and 640 count as tight
                            // and 638 does not.
                            const bool widthTight = c.width + 1 + frame.left + frame.right > w - 1;
                            const bool heightTight =
                                c.height + 1 + frame.top + frame.bottom > h - 1;
                            // One tight side is enough: the window keeps its proportions, so the
                            // other side usually has room to spare.
                            ASSERT_TRUE(widthTight || heightTight);
                        }
                    }
}

TEST(ScreenFit, FrameCentredOnTheWorkAreaAndNeverOffIt) {
    struct Row {
        const char *what;
        Extent client;
        WorkArea work;
        FrameMargins frame;
        // The corner of the frame, not of the client area inside it.
        Spot frameTopLeft;
    };
    // Half the space left over, rounded down, plus the work area's own origin. Under icewm, (1366
    // - 924) / 2 = 221 and (742 - 661) / 2 = 40.5, giving 40; below the top panel, 30 + (738 -
    // 501) / 2 gives 148. When the framed window is larger than the area the leftover is negative,
    // and the frame goes to the area's top left corner so that its title bar stays in reach.
    const Row rows[] = {
        {"1280x1024, no frame", kTest, {0, 0, 1280, 1024}, kNoFrame, {183, 196}},
        {"1366x768 under icewm", kTest, {0, 0, 1366, 742}, kIcewm, {221, 40}},
        {"work area below a top panel", kWelcome, {0, 30, 1024, 738}, kFluxbox, {191, 148}},
        {"work area right of a left panel", kWelcome, {48, 0, 976, 768}, kFluxbox, {215, 133}},
        {"larger than the work area", {1371, 948}, {0, 0, 1366, 742}, kIcewm, {0, 0}},
        {"larger, on a second screen", {1371, 948}, {1366, 20, 1024, 748}, kIcewm, {1366, 20}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(centredFrame(row.client, row.work, row.frame), row.frameTopLeft);
    }
}
