// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "held_output.h"

#include "start_diagnosis.h"
#include "start_limits.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quiz::app {

namespace {

bool set(const char *name) {
    const char *v = std::getenv(name);
    return v && *v;
}

// What the libraries write to stderr while Qt connects to the display is held back:
// libxcb writes an X server's refusal ("Authorization required, ...") straight to fd 2, and
// the failed start is to say one line. After a good start it is passed on unchanged.
class HeldStderr {
public:
    HeldStderr() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ < 0 || dup2(fds[1], STDERR_FILENO) < 0) {
            close(fds[0]);
            close(fds[1]);
            if (saved_ >= 0)
                close(saved_);
            saved_ = -1;
            return;
        }
        close(fds[1]);
        read_ = fds[0]; // a full pipe drops what does not fit rather than stall the start
    }
    HeldStderr(const HeldStderr &) = delete;
    HeldStderr &operator=(const HeldStderr &) = delete;
    ~HeldStderr() {
        const std::string held = release();
        if (!held.empty())
            std::fwrite(held.data(), 1, held.size(), stderr);
    }

    // Gives stderr back and returns what was held.
    std::string release() {
        std::string held;
        if (read_ < 0)
            return held;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        char buf[4096];
        for (ssize_t n; (n = read(read_, buf, sizeof buf)) > 0;)
            held.append(buf, static_cast<std::size_t>(n));
        close(read_);
        read_ = -1;
        return held;
    }

private:
    int saved_ = -1;
    int read_ = -1;
};

HeldStderr *g_held = nullptr;

// Qt's messages while it starts: held with stderr, to be passed on after a good start and
// to say what failed after a bad one.
struct HeldMessage {
    QtMsgType type;
    const char *category; // Qt's logging categories live as long as the program
    QString text;
    bool passedOn; // already written
};
std::vector<HeldMessage> *g_messages = nullptr;
QtMessageHandler g_previous = nullptr;

// Set when the user asked Qt to explain itself; then nothing it says is held back.
bool qtAskedToTalk() {
    return set("QT_DEBUG_PLUGINS") || set("QT_LOGGING_RULES");
}

// While Qt starts, its messages are held with stderr (or passed straight on when the user
// asked for them); its fatal path (an abort with a core dump) becomes one clear line and a
// plain exit.
void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (threadRefused(message.toStdString())) {
        std::fprintf(stderr, "hyperbola-quiz: %s\n", noThreadLine().c_str());
        std::fflush(stderr);
        _exit(1);
    }
    if (type != QtFatalMsg) {
        if (g_messages)
            g_messages->push_back({type, context.category, message, !g_held});
        if (!g_held && g_previous)
            g_previous(type, context, message);
        return;
    }
    std::string qtSaid;
    if (g_messages)
        for (const HeldMessage &m : *g_messages)
            qtSaid += m.text.toStdString() + '\n';
    qtSaid += message.toStdString();
    const std::string held = g_held ? oneLine(g_held->release()) : std::string();
    // Short of memory, Qt's connection fails as if the display had, which answers fine.
    const auto shortOf = shortOfResources();
    std::fprintf(stderr, "hyperbola-quiz: %s\n",
                 shortOf ? shortOf->c_str()
                         : whyNoStart(qtSaid, held, std::getenv("DISPLAY"), askDisplay).c_str());
    std::fflush(stderr);
    _exit(1);
}

std::optional<HeldStderr> g_heldStderr;
std::vector<HeldMessage> g_heldMessages;
bool g_holding = false;

} // namespace

HeldStartOutput::HeldStartOutput() {
    if (!qtAskedToTalk())
        g_held = &g_heldStderr.emplace();
    g_heldMessages.clear();
    g_messages = &g_heldMessages;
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
    g_messages = nullptr;
    g_held = nullptr;
    g_heldStderr.reset();
    for (const HeldMessage &m : g_heldMessages)
        if (!m.passedOn)
            qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category), m.text);
    g_heldMessages.clear();
}

} // namespace quiz::app
