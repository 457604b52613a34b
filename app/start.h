// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace quiz::ui {
class Program;
}

namespace quiz::app {

// The whole program: checks for a display, starts Qt, shows the welcome window and runs
// until Exit. `started`, if given, runs once the welcome window has been shown. It takes no
// command line.
int startProgram(const std::function<void(ui::Program &)> &started = nullptr);

} // namespace quiz::app
