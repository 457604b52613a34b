// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_run.h"

#include <limits>
#include <string>

namespace quiz {

void TestRun::S() {
    for (int i = 0; i < kAnswerButtons; ++i)
        test_.clearAnswerSelected(i);
    test_.setAnswerVisible(0, true);
    test_.setAnswerVisible(1, true);
    test_.setAnswerVisible(2, true);
    test_.setAnswerVisible(3, false);
    test_.setNumberCaption(std::string(kNumberPrefix) + std::to_string(X + 1));
}

void TestRun::Start() {
    S();
    K = 0;
    X = 0;
    putUp(question(1));
}

void TestRun::Advance() {
    // Saturate rather than wrap: a wrapped counter would come back to 1..5 and judge
    // questions again over a results window already shown.
    if (X < std::numeric_limits<std::int16_t>::max())
        ++X;
    const int q = X;
    if (q < 1 || q > kQuestionCount)
        return;

    const Question &asked = question(q);
    std::string_view verdict = kVerdictWrong;
    if (test_.answerSelected(asked.rightAnswer)) {
        ++K;
        verdict = kVerdictRight;
    }
    results_.setVerdictCaption(asked.verdictCell, verdict);

    S();

    if (q < kQuestionCount) {
        putUp(question(q + 1));
    } else {
        results_.setScoreCaption(std::to_string(K));
        results_.showWindow();
        test_.hideWindow();
    }
}

// Puts a question on the test window from its record. Unused buttons keep their old
// captions; they are hidden, so those are never seen.
void TestRun::putUp(const Question &q) {
    test_.setQuestionCaption(q.text);
    test_.setPanelHeight(q.panelHeight);
    for (int i = 0; i < kAnswerButtons; ++i) {
        const bool shown = i < q.shownAnswers;
        if (shown)
            test_.setAnswerCaption(i, q.answers[static_cast<std::size_t>(i)]);
        test_.setAnswerVisible(i, shown);
    }
    test_.setPictureVisible(q.picture);
    test_.setAdvanceCaption(q.advanceCaption);
}

} // namespace quiz
