// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A placement judged against what the window system says, as window managers answer on a
// loaded machine: late frames, dropped moves, refused resizes, sizes rounded up, a work area
// that changes under the window.
#include "screen_fit_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace quiz;
using Step = ScreenFitCheck::Step;

namespace {
constexpr Extent kTest{914, 632};
constexpr Extent kWelcome{640, 480};
constexpr FrameMargins kGuess{1, 20, 1, 1};
constexpr FrameMargins kIcewm{5, 24, 5, 5};
constexpr FrameMargins kFluxboxGrip{1, 20, 1, 4};

ScreenPixels screen(int w, int h, double dpr = 1.0) {
    return {{0, 0}, {0, 0, w, h}, dpr};
}

// Where the window stands, in screen pixels, when it is where the check placed it.
Seen placed(const ScreenFitCheck &c, const ScreenPixels &s, std::optional<FrameMargins> frame) {
    const Placement &p = c.placement();
    return {toScreenPixels(p.clientAt, s),
            {toScreenPixels(p.size.width, s.dpr), toScreenPixels(p.size.height, s.dpr)},
            frame};
}

// Timed answers until the check is done with the window, at most `most`: the steps taken.
std::vector<Step> answers(ScreenFitCheck &c, const Seen &seen, int most = 40) {
    std::vector<Step> steps;
    while (static_cast<int>(steps.size()) < most) {
        steps.push_back(c.judge(seen, true));
        if (steps.back() == Step::Done)
            break;
    }
    return steps;
}

int count(const std::vector<Step> &steps, Step step) {
    return static_cast<int>(std::count(steps.begin(), steps.end(), step));
}
} // namespace

TEST(ScreenFitCheck, PlacedWhereAskedIsLeftBeAfterAFewTimedAnswers) {
    const auto s = screen(1280, 1024);
    ScreenFitCheck c(kWelcome);
    c.place(s, {}); // no window manager: no frame
    EXPECT_EQ(c.placement().clientAt, (Spot{320, 272}));
    const Seen there = placed(c, s, FrameMargins{});
    // Events alone never end it: they come in bursts, not time apart.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.judge(there, false), Step::Wait);
    const auto steps = answers(c, there);
    EXPECT_EQ(steps.size(), static_cast<size_t>(ScreenFitCheck::kSteady));
    EXPECT_EQ(steps.back(), Step::Done);
    EXPECT_FALSE(c.settling());
}

TEST(ScreenFitCheck, AFrameLearnedLateIsPlacedForAtOnce) {
    const auto s = screen(800, 574);
    ScreenFitCheck c(kTest);
    c.place(s, kGuess);
    const Placement guessed = c.placement();
    // icewm's frame, seen at an event after the show: placed again for it, not a retry.
    EXPECT_EQ(c.judge(placed(c, s, kIcewm), false), Step::Place);
    EXPECT_LT(c.placement().scale, guessed.scale);
    EXPECT_EQ(c.frame(), kIcewm);
    EXPECT_EQ(answers(c, placed(c, s, kIcewm)).back(), Step::Done);
    // Not framed yet: however long it stands where placed, it is not left be.
    ScreenFitCheck d(kTest);
    d.place(s, kGuess);
    EXPECT_EQ(count(answers(d, placed(d, s, std::nullopt)), Step::Done), 0);
}

TEST(ScreenFitCheck, AFrameAPixelOtherMovesNothingWhereItStillFits) {
    // fluxbox's resize grip: a bottom border of 4 where 1 was assumed.
    const auto roomy = screen(1366, 768);
    ScreenFitCheck c(kTest);
    c.place(roomy, kGuess);
    EXPECT_EQ(c.judge(placed(c, roomy, kFluxboxGrip), false), Step::Wait);
    EXPECT_EQ(c.frame(), kFluxboxGrip);
    // Where the grip takes the frame past the bottom of the work area, it is placed again.
    const auto tight = screen(1024, 600);
    ScreenFitCheck d(kTest);
    d.place(tight, kGuess);
    EXPECT_EQ(d.judge(placed(d, tight, kFluxboxGrip), false), Step::Place);
    const Seen now = placed(d, tight, kFluxboxGrip);
    EXPECT_LE(now.client.y + now.size.height + kFluxboxGrip.bottom, 600);
    EXPECT_EQ(answers(d, now).back(), Step::Done);
}

// A window manager drops the move (or the resize, as fluxbox did with a window dragged off the
// screen when the resolution dropped): asked again, less and less often, a bounded number of
// times, and left be once it stands there.
TEST(ScreenFitCheck, ElsewhereOrAnotherSizeIsAskedAgainWithBackOff) {
    const auto s = screen(800, 580);
    struct Row {
        const char *what;
        Seen seen;
    };
    const Row rows[] = {
        {"the move dropped", {{1000, -200}, {798, 551}, kFluxboxGrip}},
        {"the resize refused, the window brought back on the screen",
         {{1, 22}, {914, 632}, kFluxboxGrip}},
        {"under a panel the work area now leaves out", {{1, 40}, {798, 551}, kFluxboxGrip}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ScreenFitCheck c(kTest);
        c.place(s, kFluxboxGrip);
        const auto steps = answers(c, row.seen, 300);
        EXPECT_EQ(count(steps, Step::AskAgain), ScreenFitCheck::kMostAsks);
        EXPECT_EQ(count(steps, Step::Done), 0);
        // The first ask comes at once, the later ones spread out (1, 2, 4, ... answers apart).
        EXPECT_EQ(steps[0], Step::AskAgain);
        EXPECT_EQ(steps[1], Step::Wait);
        EXPECT_EQ(steps[2], Step::AskAgain);
        EXPECT_TRUE(c.settling());
        // Once there, done.
        EXPECT_EQ(answers(c, placed(c, s, kFluxboxGrip)).back(), Step::Done);
    }
}

TEST(ScreenFitCheck, AWindowMadeLargerIsDrawnSmallerOnlyWhereItWouldNotFit) {
    // mutter rounds a resizable window up to its size increment (2 px at 150 %).
    const auto s = screen(1366, 741, 1.5);
    ScreenFitCheck c(kTest);
    c.place(s, kIcewm);
    const int before = c.placement().size.height;
    Seen larger;
    std::vector<Step> steps;
    for (int i = 0; i < 100 && c.settling(); ++i) {
        larger = placed(c, s, kIcewm);
        larger.size.width += 1;
        larger.size.height += 2;
        steps.push_back(c.judge(larger, true));
    }
    EXPECT_FALSE(c.settling());
    EXPECT_GE(count(steps, Step::Place), 1);
    EXPECT_LT(c.placement().size.height, before);
    EXPECT_LE(larger.client.y + larger.size.height + kIcewm.bottom, 741);
    // Larger within a roomy work area is harmless.
    const auto roomy = screen(1920, 1080);
    ScreenFitCheck d(kWelcome);
    d.place(roomy, kIcewm);
    Seen bigger = placed(d, roomy, kIcewm);
    bigger.size.width += 2;
    d.judge(bigger, true);
    EXPECT_EQ(answers(d, bigger).back(), Step::Done);
}

// The work area changes under a shown window (a panel that moves after a resolution change):
// a new placement for it, wherever the window stood, until the frame is wholly inside; and
// the window is watched for longer, since the window manager may still move it.
TEST(ScreenFitCheck, AWorkAreaChangePlacesAgainUntilWhollyInside) {
    ScreenFitCheck c(kTest);
    const auto wide = screen(1366, 742);
    c.place(wide, kIcewm);
    EXPECT_EQ(answers(c, placed(c, wide, kIcewm)).back(), Step::Done);
    // The screen drops to 800 x 600 before the window manager moves its taskbar...
    const auto whole = screen(800, 600);
    c.place(whole, kIcewm, true);
    const Seen atWhole = placed(c, whole, kIcewm);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.judge(atWhole, true), Step::Wait);
    // ...and then the taskbar takes the bottom 26 rows: the same window now reaches under it.
    const auto work = screen(800, 574);
    c.place(work, kIcewm, true);
    auto steps = answers(c, atWhole, 8);
    EXPECT_EQ(count(steps, Step::Done), 0);
    EXPECT_GE(count(steps, Step::AskAgain), 1);
    const Seen inside = placed(c, work, kIcewm);
    EXPECT_LE(inside.client.y + inside.size.height + kIcewm.bottom, 574);
    // Placed; then the window manager, still busy with the new screen, moves it down.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.judge(inside, true), Step::Wait);
    Seen movedDown = inside;
    movedDown.client.y += 22;
    EXPECT_EQ(answers(c, movedDown, 1).back(), Step::AskAgain);
    steps = answers(c, inside);
    EXPECT_EQ(steps.size(), static_cast<size_t>(ScreenFitCheck::kSteadyAfterScreenChange));
    EXPECT_EQ(steps.back(), Step::Done);
}
