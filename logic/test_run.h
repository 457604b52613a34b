// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "test_view.h"

#include <cstdint>

namespace quiz {

// One pass through the test. Keeps no answers: each is judged once, at the advance, and only
// its verdict survives, in the results window.
class TestRun {
public:
    TestRun(TestView &test, ResultsView &results)
        : test_(test)
        , results_(results) {}

    void Start();   // load event of the test window
    void Advance(); // click of the advance button

    [[nodiscard]] std::int16_t x() const { return X; }
    [[nodiscard]] std::int16_t k() const { return K; }

private:
    void S(); // reset the answer buttons and the number label
    void putUp(const Question &q);

    TestView &test_;
    ResultsView &results_;
    std::int16_t X = 0; // advances made
    std::int16_t K = 0; // right answers so far
};

} // namespace quiz
