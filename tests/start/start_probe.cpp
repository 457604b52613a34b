// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own start, driven from inside once its welcome window is up, for the checks
// of what the start decides before Qt runs (the desktop's settings, a running copy).
//   start_probe declined    ends with status 0 when the program runs with its own look
//                           whatever the desktop asks: the desktop's settings declined before
//                           Qt started (the offscreen platform loads no desktop theme, so the
//                           decision is what can be seen here), its palette and style in use
//   start_probe first       says "ready" once another window has the keyboard, then ends
//                           with status 0 when a second start has brought the test forward
//   start_probe second      a start that must find the first and end; opening its own
//                           windows instead ends it with status 3
#include "form_controls.h"
#include "forms/forms_theme.h"
#include "start.h"
#include "windows/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRasterWindow>
#include <QStyle>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace quiz;

namespace {

// Polls until `done` says so (and has ended the program); after 30 s, ends it with
// `failStatus`.
void pollUntil(std::function<bool()> done, int failStatus, const char *failWords) {
    auto *timer = new QTimer(QCoreApplication::instance());
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (done() || ++*ticks * 20 > 30000) {
            timer->stop();
            if (*ticks * 20 > 30000) {
                std::printf("%s\n", failWords);
                std::fflush(stdout);
                QApplication::exit(failStatus);
            }
        }
    });
    timer->start(20);
}

int declined() {
    return app::startProgram([](ui::Program &) {
        QTimer::singleShot(0, [] {
            int status = 0;
            if (QGuiApplication::desktopSettingsAware()) {
                std::printf("the desktop's settings were not declined before Qt started\n");
                status = 1;
            }
            if (QApplication::palette() != ui::programPalette()) {
                std::printf("the program's palette is not the one in use\n");
                status = 1;
            }
            if (QApplication::style()->name() != QLatin1String("fusion")) {
                std::printf("the style is %s, not Fusion\n",
                            qPrintable(QApplication::style()->name()));
                status = 1;
            }
            std::fflush(stdout);
            QApplication::exit(status);
        });
    });
}

int first() {
    // The other window is no widget, so the program's own raising leaves it alone.
    std::unique_ptr<QRasterWindow> other;
    return app::startProgram([&other](ui::Program &p) {
        other = std::make_unique<QRasterWindow>();
        // Gone with the event loop, before the application it belongs to.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&other] { other.reset(); });
        other->resize(300, 100);
        other->show();
        other->requestActivate();
        auto ready = std::make_shared<bool>(false);
        pollUntil(
            [&p, &other, ready] {
                if (!*ready) {
                    if (QGuiApplication::focusWindow() != other.get())
                        return false;
                    *ready = true;
                    std::printf("ready\n");
                    std::fflush(stdout);
                    return false;
                }
                if (!p.frmWelcome().isActiveWindow())
                    return false;
                std::printf("raised\n");
                std::fflush(stdout);
                QApplication::exit(0);
                return true;
            },
            1, "the welcome window was not brought forward in 30 s");
    });
}

int second() {
    return app::startProgram([](ui::Program &) {
        std::printf("the second start opened its own windows\n");
        std::fflush(stdout);
        QTimer::singleShot(0, [] { QApplication::exit(3); });
    });
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "declined") == 0)
        return declined();
    if (argc == 2 && std::strcmp(argv[1], "first") == 0)
        return first();
    if (argc == 2 && std::strcmp(argv[1], "second") == 0)
        return second();
    std::fprintf(stderr, "usage: start_probe declined | first | second\n");
    return 2;
}
