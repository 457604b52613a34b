// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "question_bank.h"

#include <gtest/gtest.h>

#include <string>

using namespace quiz;

namespace {
// Looks the same as Latin "y" on screen but takes two bytes in UTF-8, so it is spelled in bytes to
// keep the two apart in this source.
constexpr std::string_view kCyrillicU = "\xD1\x83"; // у, U+0443
// U+2212, three bytes in UTF-8. Question texts must use the ASCII hyphen instead.
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";
} // namespace

TEST(QuestionBank, RecordsAreNumberedAndConsistent) {
    for (int n = 1; n <= kQuestionCount; ++n) {
        const Question &q = question(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(q.number, n);
        EXPECT_GE(q.shownAnswers, 2);
        EXPECT_LE(q.shownAnswers, 4); // button 4 is never shown
        EXPECT_GE(q.rightAnswer, 0);
        // Answers count from 0, so the right one must be below the number shown; otherwise its
        // button would be hidden and the question could not be answered correctly.
        EXPECT_LT(q.rightAnswer, q.shownAnswers);
        // Only captions the user can see must be filled; the entries behind hidden buttons are
        // left unchecked.
        for (int i = 0; i < q.shownAnswers; ++i)
            EXPECT_FALSE(q.answers[static_cast<std::size_t>(i)].empty()) << "answer " << i;
        EXPECT_EQ(q.advanceCaption, n == 5 ? "Результат" : "Следующий вопрос");
        EXPECT_EQ(q.picture, n == 4);
        EXPECT_EQ(q.text.find(kUnicodeMinus), std::string_view::npos);
    }
}

// Compares the right answer by its wording and not its index, so reordering a question's answers
// without updating rightAnswer fails here.
TEST(QuestionBank, PanelHeightsAndRightAnswers) {
    struct Row {
        int panel;
        std::string_view right;
    };
    const Row rows[] = {{305, "5"},
                        {370, "гипербола"},
                        {400, "в первой и третьей четверти"},
                        {273, "-1"},
                        {273, "возрастающей"}};
    for (int n = 1; n <= kQuestionCount; ++n) {
        const Question &q = question(n);
        // Questions count from 1 and the rows from 0, hence n - 1.
        EXPECT_EQ(q.panelHeight, rows[n - 1].panel) << n;
        EXPECT_EQ(q.answers[static_cast<std::size_t>(q.rightAnswer)], rows[n - 1].right) << n;
    }
}

// The characters a careless edit loses: spaces, letters from the wrong alphabet, minus signs.
TEST(QuestionBank, CharacterDetailsSurvive) {
    struct Case {
        const char *what;
        std::string_view actual;
        std::string expected;
    };
    // Leading, trailing and doubled spaces are part of the expected text: "2 " ends in one, and
    // question 3 has three before its "y". Trimming or reformatting these strings breaks the
    // comparison.
    const Case cases[] = {
        {"q1 text", question(1).text,
         "Коэффициент обратной пропорциональности функции " + std::string(kCyrillicU) +
             " = 5 / x равен"},
        {"q2 text", question(2).text, "Графиком функции y = k / x является"},
        {"q3 text", question(3).text, "График функции   y = 5 / x  располагается"},
        {"q4 text", question(4).text,
         " Дан график функции " + std::string(kCyrillicU) +
             " = 2 / x, определите значение функции в точке с координатой x = - 2 "},
        {"q5 text", question(5).text, "Функция y =  - 3 / x   является"},
        {"q1 answer 2", question(1).answers[2], "-5"},
        {"q4 answer 1", question(4).answers[1], "-1"},
        {"q4 answer 2", question(4).answers[2], "2 "},
        {"q3 answer 1", question(3).answers[1], "во второй и четвёртой четверти"},
        {"right", kVerdictRight, "верно"},
        {"wrong", kVerdictWrong, "неверно"},
        {"prefix", kNumberPrefix, "Вопрос \xE2\x84\x96 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    // The letter before " = " is Latin "y" except for the Cyrillic "у" of questions 1 and 4.
    for (int n = 1; n <= kQuestionCount; ++n) {
        const std::string_view t = question(n).text;
        // The offsets below count back from this match, so a text without " = " must stop the test
        // before npos is used in arithmetic.
        const std::size_t eq = t.find(" = ");
        ASSERT_NE(eq, std::string_view::npos) << n;
        // The Cyrillic letter fills the two bytes before the match, the Latin one a single byte,
        // so the two branches step back by different amounts.
        if (n == 1 || n == 4)
            EXPECT_EQ(t.substr(eq - 2, 2), kCyrillicU) << n;
        else
            EXPECT_EQ(t.substr(eq - 1, 1), "y") << n;
    }
}
