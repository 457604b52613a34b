// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the question bank as JSON, so the screen-reader test compares what it hears with the
// bank itself rather than with a copy of it.
#include "question_bank.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string json(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

int main() {
    std::string out = "{\"verdicts\": [" + json(quiz::kVerdictWrong) + ", " +
                      json(quiz::kVerdictRight) + "], \"questions\": [";
    for (const quiz::Question &q : quiz::kQuestionBank) {
        if (q.number > 1)
            out += ", ";
        out += "{\"number\": " + std::to_string(q.number) + ", \"text\": " + json(q.text) +
               ", \"answers\": [";
        for (int i = 0; i < q.shownAnswers; ++i)
            out += (i ? ", " : "") + json(q.answers[static_cast<std::size_t>(i)]);
        out += "], \"right\": " + std::to_string(q.rightAnswer) +
               ", \"picture\": " + (q.picture ? "true" : "false") +
               ", \"advance\": " + json(q.advanceCaption) + "}";
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
