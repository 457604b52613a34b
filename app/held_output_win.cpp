// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// While Qt starts on Windows, its messages are held; should it fail, the user is told why in a
// message box (a program started from Explorer has no console to read a line in), and the
// program exits with status 1. Where the program has an error stream (a script, a terminal
// that redirected it), the same line goes there too.

#include "held_output.h"

#include "start_diagnosis.h"

#include <QString>
#include <QtGlobal>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quiz::app {

namespace {

struct HeldMessage {
    QtMsgType type;
    const char *category; // Qt's logging categories live as long as the program
    QString text;
};
std::vector<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;
bool g_holding = false;

bool qtAskedToTalk() {
    for (const char *name : {"QT_DEBUG_PLUGINS", "QT_LOGGING_RULES"})
        if (const char *v = std::getenv(name); v && *v)
            return true;
    return false;
}

// Why Qt could not start: a platform plugin missing or failing as on Linux, else Qt's own
// words. There is no display server to ask.
std::string whyQtFailed(const std::string &qtSaid, const std::string &fatal) {
    if (qtSaid.find("Could not find the Qt platform plugin") == std::string::npos &&
        qtSaid.find("Could not load the Qt platform plugin") == std::string::npos)
        return oneLine(fatal);
    return whyNoStart(qtSaid, {}, nullptr, [](const char *) { return std::string(); });
}

std::wstring wide(const std::string &utf8) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    return text;
}

[[noreturn]] void sayAndExit(const std::string &line) {
    std::fprintf(stderr, "hyperbola-quiz: %s\n", line.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, wide(line).c_str(), L"hyperbola-quiz",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    std::_Exit(1);
}

void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type != QtFatalMsg) {
        if (qtAskedToTalk() && g_previous)
            g_previous(type, context, message);
        else
            g_held.push_back({type, context.category, message});
        return;
    }
    std::string qtSaid;
    for (const HeldMessage &m : g_held)
        qtSaid += m.text.toStdString() + '\n';
    qtSaid += message.toStdString();
    sayAndExit(whyQtFailed(qtSaid, message.toStdString()));
}

} // namespace

HeldStartOutput::HeldStartOutput() {
    g_held.clear();
    g_previous = qInstallMessageHandler(startupMessages);
    g_holding = true;
}

HeldStartOutput::~HeldStartOutput() {
    passOn();
}

void HeldStartOutput::passOn() {
    if (!g_holding)
        return;
    g_holding = false;
    qInstallMessageHandler(g_previous);
    for (const HeldMessage &m : g_held)
        qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category), m.text);
    g_held.clear();
}

} // namespace quiz::app
