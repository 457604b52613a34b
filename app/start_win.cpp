// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start on Windows. There is no display to look for: a desktop session always
// has one, and the environment's DISPLAY (which Wine passes through from Linux) means nothing
// here. Qt's Windows platform follows each monitor's scale (per-monitor DPI awareness), and
// the windows fit themselves to it as on Linux.

#include "start.h"

#include "forms/forms_theme.h"
#include "held_output.h"
#include "single_instance.h"
#include "windows/program.h"

#include <QApplication>

namespace quiz::app {

int startProgram(const std::function<void(ui::Program &)> &started) {
    ui::declineDesktopSettings();

    HeldStartOutput held;
    // The program takes no command line: Qt's own options would change its look.
    static char name[] = "hyperbola-quiz";
    static char *qtArgv[] = {name, nullptr};
    static int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    held.passOn();

    ui::initPlatform(app);
    // One test per session: a second start brings the first one forward and ends.
    if (handedToRunningCopy())
        return 0;
    ui::Program program;
    program.start();
    if (started)
        started(program);
    return QApplication::exec();
}

} // namespace quiz::app
