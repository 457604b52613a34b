// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/forms_ending.h"

#include "forms/form.h"

#include <QApplication>

#include <utility>

namespace quiz::ui {

namespace {
// True while endProgram closes the forms: a close handler that calls it again returns at once, so
// the final step runs once.
bool g_ending = false;
std::function<void()> g_programEnd;
} // namespace

void setProgramEnd(std::function<void()> end) {
    g_programEnd = std::move(end);
}

void endProgram() {
    if (g_ending)
        return;
    g_ending = true;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (qobject_cast<Form *>(w))
            w->close();
    // Reset so that, where a replaced end keeps the process alive, the next run can end too.
    g_ending = false;
    if (g_programEnd)
        g_programEnd();
    else
        QCoreApplication::exit(0);
}

} // namespace quiz::ui
