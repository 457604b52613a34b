// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "question_bank.h"

#include <cassert>

namespace quiz {

const Question &question(int number) {
    assert(number >= 1 && number <= kQuestionCount);
    return kQuestionBank[static_cast<std::size_t>(number - 1)];
}

} // namespace quiz
