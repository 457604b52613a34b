// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "question_bank.h"

#include <string_view>

namespace quiz {

// What the test run may do to the test window, and nothing more.
class TestView {
public:
    virtual ~TestView() = default;

    virtual void setNumberCaption(std::string_view text) = 0;   // Label6
    virtual void setQuestionCaption(std::string_view text) = 0; // lblQuestion
    virtual void setAnswerCaption(int index, std::string_view text) = 0;
    virtual void setAnswerVisible(int index, bool visible) = 0;
    virtual void clearAnswerSelected(int index) = 0;
    [[nodiscard]] virtual bool answerSelected(int index) const = 0;
    virtual void setPanelHeight(int pixels) = 0;               // Shape1
    virtual void setPictureVisible(bool visible) = 0;          // Image1
    virtual void setAdvanceCaption(std::string_view text) = 0; // Command1
    virtual void hideWindow() = 0;
};

// What the test run may do to the results window. Touching a cell of a window that does
// not exist yet creates it hidden; that is the window side's business.
class ResultsView {
public:
    virtual ~ResultsView() = default;

    virtual void setVerdictCaption(VerdictCell cell, std::string_view text) = 0;
    virtual void setScoreCaption(std::string_view text) = 0; // Label3(15)
    virtual void showWindow() = 0;                           // modeless
};

} // namespace quiz
