// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wayland_session.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUIZ_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIZ_LEAK_CHECK 1
#endif
#endif
#ifdef QUIZ_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace quiz::app {

namespace {
bool set(const char *name) {
    const char *v = std::getenv(name);
    return v && *v;
}
} // namespace

void preferX11OnWayland() {
    if (set("QT_QPA_PLATFORM") || !set("DISPLAY"))
        return;
    const char *session = std::getenv("XDG_SESSION_TYPE");
    // Qt's own order on such a session is Wayland first.
    if (set("WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0))
        setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}

void endNativeWaylandRun(int code) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The program keeps nothing that needs a tear-down: it writes no file, and the compositor
    // forgets a client's windows when its connection closes.
    std::fflush(nullptr);
#ifdef QUIZ_LEAK_CHECK
    // What is still Qt's is reachable from the application object; what the program lost
    // is not, and is reported as at an ordinary exit.
    __lsan_do_leak_check();
#endif
    _exit(code);
}

} // namespace quiz::app
