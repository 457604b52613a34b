// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "test_view.h"

#include <array>
#include <string>
#include <vector>

// Records what the test run does to the windows and plays the user's part: one exclusive
// group of answer buttons, as the real window has.
struct FakeTestView : quiz::TestView {
    std::string number, question, advance = "Следующий вопрос";
    std::array<std::string, quiz::kAnswerButtons> captions{};
    std::array<bool, quiz::kAnswerButtons> visible{};
    std::array<bool, quiz::kAnswerButtons> selected{};
    int panelHeight = 409;
    // Starts true, the opposite of what question 1 needs, so a check on question 1 passes only if
    // the run itself hides the picture.
    bool picture = true;
    bool shown = true;
    // Not owned, and null until a test sets it; nothing is recorded while it is null. Pointing
    // both fakes at one vector gives a single order of events across the two windows.
    std::vector<std::string> *log = nullptr;

    // Clearing the whole group first is what makes the choice exclusive. The index is not checked
    // here, so it must be from 0 to kAnswerButtons - 1.
    void select(int index) {
        selected.fill(false);
        selected[static_cast<std::size_t>(index)] = true;
    }

    void setNumberCaption(std::string_view t) override { number = t; }
    void setQuestionCaption(std::string_view t) override { question = t; }
    // at() throws for an index outside the group, a negative one included, since idx() turns that
    // into a huge unsigned value.
    void setAnswerCaption(int i, std::string_view t) override { captions.at(idx(i)) = t; }
    void setAnswerVisible(int i, bool v) override { visible.at(idx(i)) = v; }
    // Clears this one button only, so a blank question needs a call for whichever button was
    // selected.
    void clearAnswerSelected(int i) override { selected.at(idx(i)) = false; }
    bool answerSelected(int i) const override { return selected.at(idx(i)); }
    void setPanelHeight(int px) override { panelHeight = px; }
    void setPictureVisible(bool v) override { picture = v; }
    void setAdvanceCaption(std::string_view t) override { advance = t; }
    void hideWindow() override {
        shown = false;
        if (log)
            log->push_back("test.hide");
    }

private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
};

struct FakeResultsView : quiz::ResultsView {
    std::array<std::string, quiz::kQuestionCount> verdicts{};
    std::string score;
    bool shown = false;
    std::vector<std::string> *log = nullptr;

    // The cell's value is the index into verdicts, and the log entry adds 10 to it: cell 0 is
    // logged as "verdict10", cell 3 as "verdict13".
    void setVerdictCaption(quiz::VerdictCell cell, std::string_view t) override {
        verdicts.at(static_cast<std::size_t>(cell)) = t;
        if (log)
            log->push_back("verdict" + std::to_string(static_cast<int>(cell) + 10));
    }
    void setScoreCaption(std::string_view t) override {
        score = t;
        if (log)
            log->push_back("score");
    }
    void showWindow() override {
        shown = true;
        if (log)
            log->push_back("results.show");
    }
};
