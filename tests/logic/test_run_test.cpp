// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fake_views.h"
#include "test_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace quiz;

namespace {

// A run wired to two fake windows that write to one log, already started so that question 1 is up.
// The fakes hold pointers to this object's own log, so a copy would still write to the original's;
// build a new one in place for each scenario.
struct Fixture {
    std::vector<std::string> log;
    FakeTestView test;
    FakeResultsView results;
    // Declared after the log and both views because members are built in this order and destroyed
    // in reverse, so what the run works on exists for its whole life.
    TestRun run{test, results};

    // The log is attached before Start, so a verdict, score or window change made while starting
    // would be recorded too.
    Fixture() {
        test.log = &log;
        results.log = &log;
        run.Start();
    }

    // One whole test; nullopt presses the advance button with nothing chosen.
    void play(const std::vector<std::optional<int>> &choices) {
        // An empty choice does not deselect anything. It counts as no answer only because the run
        // clears the selection when it puts up a question.
        for (const auto &c : choices) {
            if (c)
                test.select(*c);
            run.Advance();
        }
    }
};

const std::string R(kVerdictRight);
const std::string W(kVerdictWrong);

} // namespace

TEST(TestRun, WholeRunsGiveVerdictsAndScore) {
    struct Case {
        const char *name;
        std::vector<std::optional<int>> choices;
        std::array<std::string, 5> verdicts;
        std::string score;
    };
    // Choices are button indexes from 0, and the right ones are 0, 1, 0, 1, 0. In "mixed", 0 and
    // the fourth press's 1 match while 2, nothing and the last 1 do not, so the score is "2".
    const Case cases[] = {
        {"all right", {0, 1, 0, 1, 0}, {R, R, R, R, R}, "5"},
        {"no answers",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         {W, W, W, W, W},
         "0"},
        {"all wrong", {1, 0, 3, 2, 1}, {W, W, W, W, W}, "0"},
        {"mixed", {0, 2, std::nullopt, 1, 1}, {R, W, W, R, W}, "2"},
        {"last only", {2, 2, 2, 0, 0}, {W, W, W, W, R}, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A finished run ignores further presses, so each case needs its own.
        Fixture f;
        f.play(c.choices);
        EXPECT_EQ(f.results.verdicts, c.verdicts);
        EXPECT_EQ(f.results.score, c.score);
        EXPECT_TRUE(f.results.shown);
        EXPECT_FALSE(f.test.shown);
        EXPECT_EQ(f.run.x(), 5);
    }
}

// What the user sees while each question is up.
TEST(TestRun, EachQuestionIsPutUpAsDesigned) {
    struct Screen {
        std::array<bool, 5> visible;
        int panel;
        bool picture;
        std::string advance;
    };
    // Visibility, panel height, picture and button caption are spelled out here, so a wrong value
    // in the bank fails as well; question and answer texts are compared with the bank itself.
    const Screen screens[] = {
        {{true, true, true, false, false}, 305, false, "Следующий вопрос"},
        {{true, true, true, false, false}, 370, false, "Следующий вопрос"},
        {{true, true, true, true, false}, 400, false, "Следующий вопрос"},
        {{true, true, true, false, false}, 273, true, "Следующий вопрос"},
        {{true, true, false, false, false}, 273, false, "Результат"},
    };
    Fixture f;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Screen &s = screens[n - 1];
        const Question &q = question(n);
        EXPECT_EQ(f.test.number, "Вопрос № " + std::to_string(n));
        EXPECT_EQ(f.test.question, q.text);
        EXPECT_EQ(f.test.visible, s.visible);
        EXPECT_EQ(f.test.panelHeight, s.panel);
        EXPECT_EQ(f.test.picture, s.picture);
        EXPECT_EQ(f.test.advance, s.advance);
        // The empty braces make an array of all false: no button may be selected when a question
        // appears.
        EXPECT_EQ(f.test.selected, (std::array<bool, 5>{}));
        for (int i = 0; i < q.shownAnswers; ++i)
            EXPECT_EQ(f.test.captions[static_cast<std::size_t>(i)],
                      q.answers[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(f.results.shown);
        // n % 2 picks button 0 or 1, which all five questions show.
        f.test.select(n % 2); // leave something selected: the next question must clear it
        f.run.Advance();
    }
}

// Changing one's mind before the press costs nothing and earns nothing: one question ends on the
// right answer, the next on a wrong one.
TEST(TestRun, OnlyTheSelectionAtThePressCounts) {
    Fixture f;
    f.test.select(2); // "-5": wrong
    f.test.select(0); // then "5": right
    f.run.Advance();
    f.test.select(1); // "гипербола": right
    f.test.select(0); // then "парабола": wrong
    f.run.Advance();
    EXPECT_EQ(f.results.verdicts[0], R);
    EXPECT_EQ(f.results.verdicts[1], W);
    EXPECT_EQ(f.run.k(), 1);
}

TEST(TestRun, VerdictsArriveAtEachPressAndTheWindowShowsLast) {
    Fixture f;
    f.run.Advance();
    EXPECT_EQ(f.results.verdicts[0], W); // written at once, window still hidden
    EXPECT_FALSE(f.results.shown);
    // Four more presses complete the five, the first having been made above.
    f.play({1, 0, 1, 0});
    // The score comes after the last verdict, and the results window is shown before the test
    // window hides, so one of the two is visible throughout. Nothing precedes "verdict10", so
    // starting the run logs nothing.
    const std::vector<std::string> expected{"verdict10", "verdict11", "verdict12",    "verdict13",
                                            "verdict14", "score",     "results.show", "test.hide"};
    EXPECT_EQ(f.log, expected);
}

// Presses that reach the run after the fifth (a double click as the test window hides) judge
// nothing again and change nothing on either window.
TEST(TestRun, AdvancesAfterTheFifthChangeNothing) {
    Fixture f;
    f.play({0, 1, 0, 1, 0});
    // Copies, not references, which would compare the later state with itself.
    const auto verdicts = f.results.verdicts;
    const auto log = f.log;

    // Button 0 is the right answer to question 5, so a late press that judged it again would show
    // up as an extra log entry even if the verdict text stayed the same.
    f.test.select(0);
    for (int i = 0; i < 3; ++i)
        f.run.Advance();
    EXPECT_EQ(f.results.verdicts, verdicts);
    EXPECT_EQ(f.log, log);
    EXPECT_EQ(f.results.score, "5");
}
