// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// GoogleTest main for widget tests: one QApplication on the offscreen platform, started as
// the program starts it, so the windows draw in its style, palette and fonts and closing a
// window does not quit.
#include "forms/forms_theme.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    quiz::ui::declineDesktopSettings();
    // Qt sees the program's name alone, as in the program.
    char name[] = "hyperbola-quiz";
    char *qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    quiz::ui::initPlatform(app);
    return RUN_ALL_TESTS();
}
