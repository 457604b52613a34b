// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

namespace quiz::app {

// Fontconfig's set-up (its configuration parsed, the font list read) on a thread of its own
// while the main thread connects to the display, so Qt's first font query finds it done.
// Made after the program's last change to the environment and the locale; joined before any
// font work of Qt's, and on every way out of the scope.
class EarlyFontSetup {
public:
    EarlyFontSetup();
    ~EarlyFontSetup();
    EarlyFontSetup(const EarlyFontSetup &) = delete;
    EarlyFontSetup &operator=(const EarlyFontSetup &) = delete;

    void join();

private:
    std::thread thread_;
};

} // namespace quiz::app
