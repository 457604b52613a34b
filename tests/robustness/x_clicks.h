// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's windows on a test's own X server, found by title and clicked as a person
// would (xdotool).

#include "child_process.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace quiz::testing {

// The X window id of the visible window with exactly this title, once it is mapped.
inline std::optional<std::string> findWindow(const Environment &env, const std::string &title,
                                             std::chrono::milliseconds timeout) {
    std::optional<std::string> id;
    waitUntil(
        [&] {
            const Ending e =
                run({"xdotool", "search", "--onlyvisible", "--name", '^' + title + '$'}, env,
                    std::chrono::seconds(10));
            if (e.exitCode() == 0 && !e.out.empty())
                id = e.out.substr(0, e.out.find('\n'));
            return id.has_value();
        },
        timeout);
    return id;
}

// A left click at (x, y) of the window's client area; false if xdotool failed.
inline bool clickAt(const Environment &env, const std::string &window, int x, int y) {
    return run({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                "click", "1"},
               env, std::chrono::seconds(10))
               .exitCode() == 0;
}

// A student's pause after pressing a button (Start, the advance button): a press within the
// double-click interval of one is taken for part of it and dropped. The program counts by the X
// server's time stamps, so this pause is enough however loaded the machine is.
inline void pauseAfterPress() {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
}

} // namespace quiz::testing
