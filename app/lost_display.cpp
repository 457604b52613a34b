// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lost_display.h"

#include "start_diagnosis.h"
#include "start_limits.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

#include <unistd.h>

namespace quiz::app {

namespace {

QtMessageHandler g_previous = nullptr;

void lostDisplayMessages(QtMsgType type, const QMessageLogContext &context,
                         const QString &message) {
    // Qt goes on without the thread and hangs where it needed it: a blank window.
    if (threadRefused(message.toStdString())) {
        std::fprintf(stderr, "hyperbola-quiz: %s\n", noThreadLine().c_str());
        std::fflush(stderr);
        _exit(1);
    }
    if (const auto line = lostDisplay(message.toStdString())) {
        std::fprintf(stderr, "hyperbola-quiz: %s\n", line->c_str());
        std::fflush(stderr);
        // xcb warns and exits by itself; a fatal message would abort with a core dump.
        if (type == QtFatalMsg)
            _exit(1);
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

void sayWhenTheDisplayIsLost() {
    g_previous = qInstallMessageHandler(lostDisplayMessages);
}

} // namespace quiz::app
