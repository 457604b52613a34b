// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quiz {

inline constexpr int kAnswerButtons = 5; // optVar 0..4; index 4 is never shown
inline constexpr int kQuestionCount = 5;

// Verdict cells of the results window, one per question.
enum class VerdictCell { Label10, Label11, Label12, Label13, Label14 };

struct Question {
    int number;                              // 1..5
    std::string_view text;                   // lblQuestion
    std::array<std::string_view, 4> answers; // captions for answer indices 0..3
    int shownAnswers;                        // buttons with index below this are visible
    int rightAnswer;                         // answer index that counts as right
    int panelHeight;                         // Shape1 height in pixels
    bool picture;                            // Image1 visible
    std::string_view advanceCaption;         // Command1
    VerdictCell verdictCell;                 // where the verdict goes
};

inline constexpr std::string_view kVerdictRight = "верно";
inline constexpr std::string_view kVerdictWrong = "неверно";
inline constexpr std::string_view kNumberPrefix = "Вопрос № ";
inline constexpr std::string_view kNextCaption = "Следующий вопрос";
inline constexpr std::string_view kResultCaption = "Результат";

// The bank, in test order. Texts keep their spaces exactly; "у" in questions 1 and 4 is
// the Cyrillic letter, every other x, y, k is Latin.
inline constexpr std::array<Question, kQuestionCount> kQuestionBank{{
    {.number = 1,
     .text = "Коэффициент обратной пропорциональности функции у = 5 / x равен",
     .answers = {"5", "1/5", "-5", ""},
     .shownAnswers = 3,
     .rightAnswer = 0,
     .panelHeight = 305,
     .picture = false,
     .advanceCaption = kNextCaption,
     .verdictCell = VerdictCell::Label10},
    {.number = 2,
     .text = "Графиком функции y = k / x является",
     .answers = {"парабола", "гипербола", "прямая", ""},
     .shownAnswers = 3,
     .rightAnswer = 1,
     .panelHeight = 370,
     .picture = false,
     .advanceCaption = kNextCaption,
     .verdictCell = VerdictCell::Label11},
    {.number = 3,
     .text = "График функции   y = 5 / x  располагается",
     .answers = {"в первой и третьей четверти", "во второй и четвёртой четверти",
                 "в первой и четвёртой четверти", "во второй и третьей четверти"},
     .shownAnswers = 4,
     .rightAnswer = 0,
     .panelHeight = 400,
     .picture = false,
     .advanceCaption = kNextCaption,
     .verdictCell = VerdictCell::Label12},
    {.number = 4,
     .text = " Дан график функции у = 2 / x, определите значение функции в точке с координатой x = "
             "- 2 ",
     .answers = {"1", "-1", "2 ", ""},
     .shownAnswers = 3,
     .rightAnswer = 1,
     .panelHeight = 273,
     .picture = true,
     .advanceCaption = kNextCaption,
     .verdictCell = VerdictCell::Label13},
    {.number = 5,
     .text = "Функция y =  - 3 / x   является",
     .answers = {"возрастающей", "убывающей", "", ""},
     .shownAnswers = 2,
     .rightAnswer = 0,
     .panelHeight = 273,
     .picture = false,
     .advanceCaption = kResultCaption,
     .verdictCell = VerdictCell::Label14},
}};

// Question by number 1..5.
const Question &question(int number);

} // namespace quiz
