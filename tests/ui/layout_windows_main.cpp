// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole-window text checks on Qt's Windows platform, built for Windows: the faces the
// program picks there and the system's own metrics (under Wine, Wine's GDI), with the program's
// start settings. Needs a desktop to show the windows on.
#include "forms/forms_theme.h"
#include "layout_checks.h"
#include "windows/program.h"

#include <QApplication>

#include <cstdio>

#include <gtest/gtest.h>

using namespace quiz::ui;

TEST(LayoutOnWindows, EveryTextOfEveryWindowShownInTheFacesOfTheSystem) {
    for (const char *family : {"Arial", "MS Sans Serif"})
        std::printf("%s -> %s\n", family, qPrintable(mappedFamily(family)));
    Program program;
    expectEveryWindowsTextsShown(program);
}

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    declineDesktopSettings();
    QApplication app(argc, argv);
    initPlatform(app);
    return RUN_ALL_TESTS();
}
