// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start_deadline.h"

#include "messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace quiz::app {

namespace {

// A start shows its window in well under a second; under the sanitizers on a loaded two-core
// machine in a few; a D-Bus call before the first window waits up to 25 s for a hung bus. A
// minute is past all of that, and still an answer a user waits for.
constexpr unsigned kDeadlineSeconds = 60;

// Said from the signal handler: made beforehand, written with write(2) alone.
char g_connecting[512];
char g_showing[512];
volatile std::sig_atomic_t g_connected = 0;
int g_stderr = -1;

void keep(char (&to)[512], const std::string &line) {
    const std::string text = "hyperbola-quiz: " + line + "\n";
    const std::size_t n = std::min(text.size(), sizeof to - 1);
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
    if (n == sizeof to - 1)
        to[n - 1] = '\n';
}

void sayAndEnd(int) {
    const char *line = g_connected ? g_showing : g_connecting;
    (void)!write(g_stderr, line, std::strlen(line));
    _exit(1);
}

// The display Qt connects to first: X where DISPLAY names one (the program prefers it),
// else the Wayland compositor.
std::string displayName() {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    const bool waylandFirst = platform && std::strncmp(platform, "wayland", 7) == 0;
    if (x && *x && !waylandFirst)
        return x;
    return wayland && *wayland ? wayland : "wayland-0";
}

class FirstExposure final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                stopStartDeadline();
                deleteLater();
            }
        }
        return false;
    }
};

} // namespace

void armStartDeadline() {
    const std::string display = displayName();
    keep(g_connecting,
         fill(tr("cannot open the display \"%s\""), {display}) + ": " + tr("it does not answer"));
    keep(g_showing, fill(tr("no window came on the screen in %s s: the display \"%s\" or its "
                            "window manager does not answer"),
                         {std::to_string(kDeadlineSeconds), display}));
    g_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    struct sigaction action {};
    action.sa_handler = sayAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(kDeadlineSeconds);
}

void startDeadlineConnected() {
    g_connected = 1;
}

void stopStartDeadlineWhenShown() {
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(new FirstExposure(app));
}

void stopStartDeadline() {
    alarm(0);
    signal(SIGALRM, SIG_DFL);
    if (g_stderr >= 0)
        close(g_stderr);
    g_stderr = -1;
}

} // namespace quiz::app
