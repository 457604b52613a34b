// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "font_setup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <system_error>

#include <sys/resource.h>

namespace quiz::app {

EarlyFontSetup::EarlyFontSetup() {
    // Fontconfig reads the environment as it starts; glibc's getenv is not safe against a
    // concurrent unsetenv. Qt's X11 connection unsets DESKTOP_STARTUP_ID when it finds it
    // (set or empty), so with it present the set-up stays where Qt does it, on this thread.
    if (std::getenv("DESKTOP_STARTUP_ID"))
        return;
    // Under a limit on the address space a second thread's stack and malloc arena are what
    // tips a tight start over it, and fontconfig does not survive every allocation failing.
    if (rlimit as{}; getrlimit(RLIMIT_AS, &as) != 0 || as.rlim_cur != RLIM_INFINITY)
        return;
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: Qt does the same work itself a moment later.
    }
}

EarlyFontSetup::~EarlyFontSetup() {
    join();
}

void EarlyFontSetup::join() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace quiz::app
