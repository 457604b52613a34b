// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The one line a failed start says, from Qt's own messages as Qt 6 words them, whatever
// platform plugins this machine has installed.
#include "start_diagnosis.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using quiz::app::whyNoStart;

namespace {

// Qt's last words when no platform plugin started, with the plugins it found.
const std::string kNoPlugin =
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: eglfs, linuxfb, minimal, minimalegl, offscreen, vnc, xcb.\n";
const std::string kPlugins = "eglfs, linuxfb, minimal, minimalegl, offscreen, vnc, xcb";

const std::string kXcbFailed =
    "could not connect to display :7\n"
    "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.\n";
const std::string kWaylandFailed =
    "Failed to create wl_display (No such file or directory)\n"
    "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.\n";
const std::string kWaylandMissing = "Could not find the Qt platform plugin \"wayland\" in \"\"\n";
const std::string kRefusal = "Authorization required, but no authorization protocol specified";

struct Case {
    const char *name;
    std::string qtSaid;
    std::string held;                   // what the libraries wrote meanwhile, on one line
    const char *display;                // DISPLAY
    std::optional<std::string> answers; // what the display says when asked; none: not asked
    std::string line;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class WhyNoStart : public ::testing::TestWithParam<Case> {};

TEST_P(WhyNoStart, SaysWhatFailedInOneLine) {
    const Case &c = GetParam();
    bool asked = false;
    const auto ask = [&](const char *display) {
        asked = true;
        EXPECT_STREQ(display, c.display);
        return c.answers.value_or("");
    };
    EXPECT_EQ(whyNoStart(c.qtSaid, c.held, c.display, ask), c.line);
    EXPECT_EQ(asked, c.answers.has_value()) << "the display asked when X did not fail, or not";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(QtMessages, WhyNoStart, ::testing::Values(
    Case{"XNothingThere", kXcbFailed + kNoPlugin, "", ":7", "nothing answers there",
         "cannot open the display \":7\": nothing answers there"},
    Case{"XNoDisplaySet", kXcbFailed + kNoPlugin, "", nullptr, "",
         "cannot open the display"},
    // The server's refusal in libxcb's words, which carry the reason it was given.
    Case{"XRefusesWithLibxcbsReason", kXcbFailed + kNoPlugin, kRefusal, ":7",
         "it refused the connection: No protocol specified",
         "cannot open the display \":7\": it refused the connection: " + kRefusal},
    Case{"XRefusesUnheld", kXcbFailed + kNoPlugin, "", ":7", "it refused the connection: Go away",
         "cannot open the display \":7\": it refused the connection: Go away"},
    Case{"XHangsUpWithLibrariesWords", kXcbFailed + kNoPlugin, "broken pipe", ":7", "it hung up",
         "cannot open the display \":7\": it hung up: broken pipe"},
    // The display takes connections now: the failure was elsewhere, and the libraries say it.
    Case{"XWelcomesNow", kXcbFailed + kNoPlugin, "", ":7", "it takes connections now",
         "cannot open the display \":7\": it takes connections now"},
    // qt6-wayland installed: the plugin is there but finds no compositor. X is not asked.
    Case{"WaylandCouldNotStart", kWaylandFailed + kNoPlugin, "", ":7", std::nullopt,
         "the Qt platform plugin \"wayland\" could not start"},
    Case{"WaylandCouldNotStartThenX", kWaylandFailed + kXcbFailed + kNoPlugin, "", nullptr,
         std::nullopt, "the Qt platform plugin \"wayland\" could not start"},
    Case{"WaylandCouldNotStartWithLibrariesWords", kWaylandFailed + kNoPlugin, "no socket", ":7",
         std::nullopt, "the Qt platform plugin \"wayland\" could not start: no socket"},
    // qt6-wayland not installed: Qt goes on to X, which fails too.
    Case{"WaylandMissingThenX", kWaylandMissing + kXcbFailed + kNoPlugin, "", ":7",
         "nothing answers there",
         "the Qt platform plugin \"wayland\" is not installed (installed: " + kPlugins +
             "), and cannot open the display \":7\": nothing answers there"},
    Case{"AskedForAMissingOne", "Could not find the Qt platform plugin \"nowhere\" in \"\"\n" +
         kNoPlugin, "", ":7", std::nullopt,
         "the Qt platform plugin \"nowhere\" is not installed (installed: " + kPlugins + ")"},
    // Qt found no plugin at all: nothing to list.
    Case{"NoneInstalled", kWaylandMissing +
         "This application failed to start because no Qt platform plugin could be initialized.",
         "", ":7", std::nullopt, "the Qt platform plugin \"wayland\" is not installed"}),
    [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });
// clang-format on

TEST(OneLine, RunsOfBlanksAndControlsBecomeOneSpace) {
    EXPECT_EQ(quiz::app::oneLine("  a\n\tb\r\n\x1b c  \n"), "a b c");
    EXPECT_EQ(quiz::app::oneLine(""), "");
}

} // namespace
