// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

namespace quiz::app {

// Builds the text in one pass over the pattern, so a "%s" inside an inserted value is not expanded
// again.
std::string fill(const char *pattern, std::initializer_list<std::string> values) {
    std::string text;
    auto next = values.begin();
    for (const char *p = pattern; *p; ++p) {
        // With no values left, a further "%s" is copied as written; after a final '%', p[1] is the
        // terminating NUL.
        if (p[0] == '%' && p[1] == 's' && next != values.end()) {
            text += *next++;
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

} // namespace quiz::app
