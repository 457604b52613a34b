// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start.h"

#include "forms_platform.h"
#include "program.h"

#include <QApplication>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace quiz::app {

namespace {

bool set(const char *name) {
    const char *v = std::getenv(name);
    return v && *v;
}

// A platform that needs no display server (offscreen, minimal...) was asked for by name.
bool displaylessPlatform() {
    const char *p = std::getenv("QT_QPA_PLATFORM");
    return p && *p && std::strncmp(p, "xcb", 3) != 0 && std::strncmp(p, "wayland", 7) != 0;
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

// Runs of white space and control characters become one space, so a reason fits the line.
std::string oneLine(const std::string &text) {
    std::string line;
    for (const char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) ||
                           std::iscntrl(static_cast<unsigned char>(c));
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// While Qt starts, its own complaints about the display are folded into one clear line,
// and its fatal path (an abort with a core dump) becomes a plain exit.
void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &) {
    if (type != QtFatalMsg)
        return;
    const std::string why = g_held ? oneLine(g_held->release()) : std::string();
    const char *display = std::getenv("DISPLAY");
    std::fprintf(stderr, "hyperbola-quiz: cannot open the display%s%s%s%s%s\n",
                 display ? " \"" : "", display ? display : "", display ? "\"" : "",
                 why.empty() ? "" : ": ", why.c_str());
    std::fflush(stderr);
    _exit(1);
}

// A session bus to find the accessibility bus on: its address, or the usual socket.
bool sessionBus() {
    if (const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::strncmp(address, "disabled:", 9) != 0;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

} // namespace

int startProgram(const std::function<void(ui::Program &)> &started) {
    if (!displaylessPlatform() && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fputs("hyperbola-quiz: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; "
                   "start it from a graphical desktop session\n",
                   stderr);
        return 1;
    }

    // A display server that hangs up as the connection starts must not kill the program
    // silently by SIGPIPE: ignored, the write fails and the fatal path below says so.
    std::signal(SIGPIPE, SIG_IGN);

    // Qt decides once, at start, whether to talk to the accessibility bus, and by default only
    // when a screen reader already runs: one started later would hear nothing.
    if (sessionBus())
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);

    std::optional<HeldStderr> held(std::in_place);
    g_held = &*held;
    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    // The program takes no command line: Qt's own options (-reverse, -style, -stylesheet,
    // -platform, -display...) would change its look or open files, so Qt sees the name alone.
    // A fixed name also keeps the window class the same however the program was started.
    static char name[] = "hyperbola-quiz";
    static char *qtArgv[] = {name, nullptr};
    static int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    g_held = nullptr;
    held.reset();

    ui::initPlatform(app);
    ui::Program program;
    program.start();
    if (started)
        started(program);
    return QApplication::exec();
}

} // namespace quiz::app
