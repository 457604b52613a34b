// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Ending the program: every window closed, shown or hidden, then the process ends.

#include <functional>

namespace quiz::ui {

// Closes every window, shown or hidden, and ends the program with status 0.
void endProgram();

// What endProgram does once every window is closed: QCoreApplication::exit(0) unless
// replaced. A driver that plays many whole runs in one process replaces it to see each run
// end; an empty function puts the default back.
void setProgramEnd(std::function<void()> end);

} // namespace quiz::ui
