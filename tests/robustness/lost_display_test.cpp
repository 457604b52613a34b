// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Which of Qt's messages at run time mean that the display is gone, and the program's line for
// each: the words Qt 6.4 and 6.8 use as they end the program, and nothing for anything else.
#include "start_diagnosis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char *kX = "lost the connection to the display: the X server stopped or closed "
                           "it; the test has ended";
constexpr const char *kWayland = "lost the connection to the display: the Wayland compositor "
                                 "stopped or closed it; the test has ended";

struct Said {
    const char *qt;
    const char *line; // none: passed on as Qt said it
};

// clang-format off
const Said kCases[] = {
    {"The X11 connection broke (error 1). Did the X11 server die?",           kX},
    {"The X11 connection broke: I/O error (code 1)",                          kX},
    {"The Wayland connection broke. Did the Wayland compositor die?",         kWayland},
    {"The Wayland connection experienced a fatal error: Protocol error",      kWayland},
    {"qt.qpa.xcb: QXcbConnection: XCB error: 3 (BadWindow)",                  nullptr},
    {"This plugin does not support propagateSizeHints()",                     nullptr},
    {"Did the X11 server die? The X11 connection broke",                      nullptr},
    {"",                                                                      nullptr},
};
// clang-format on

TEST(LostDisplay, QtsWordsForAGoneDisplayBecomeTheProgramsLine) {
    for (const Said &c : kCases) {
        SCOPED_TRACE(c.qt);
        const std::optional<std::string> line = quiz::app::lostDisplay(c.qt);
        if (c.line) {
            ASSERT_TRUE(line.has_value());
            EXPECT_EQ(*line, c.line);
        } else {
            EXPECT_FALSE(line.has_value()) << *line;
        }
    }
}

} // namespace
