// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start.h"

#include "forms_platform.h"
#include "program.h"

#include <QApplication>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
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

// The text between the first pair of double quotes after `lead`, if `text` has `lead`.
std::optional<std::string> quotedAfter(const std::string &text, const std::string &lead) {
    const auto at = text.find(lead);
    if (at == std::string::npos)
        return std::nullopt;
    const auto open = text.find('"', at + lead.size());
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

// What an X server at a local display says to a client that opens a connection, asked
// afresh once Qt has failed there: nothing listening, a hang-up, a refusal with its reason,
// silence, or a welcome (the failure was elsewhere).
std::string askDisplay(const char *display) {
    if (!display)
        return {};
    std::string name = display;
    if (name.rfind("unix:", 0) == 0)
        name.erase(0, 4);
    if (name.empty() || name[0] != ':')
        return {}; // over the network: left to what the libraries said
    const std::string number = name.substr(1, name.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const std::string file = "/tmp/.X11-unix/X" + number;
    int fd = -1;
    for (const bool abstract : {true, false}) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + (abstract ? 1 : 0), file.data(), file.size());
        const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                                (abstract ? 1 : 0) + file.size());
        if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0)
            break;
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    if (fd < 0)
        return "nothing answers there";
    // Connection setup, little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string said;
    if (write(fd, setup, sizeof setup) != static_cast<ssize_t>(sizeof setup)) {
        said = "it hung up";
    } else {
        unsigned char reply[8 + 256];
        std::size_t got = 0;
        pollfd p{fd, POLLIN, 0};
        bool closed = false; // an end of file, or a reset when it closed unread
        while (got < sizeof reply && !closed && poll(&p, 1, 1000) > 0) {
            const ssize_t n = read(fd, reply + got, sizeof reply - got);
            if (n > 0)
                got += static_cast<std::size_t>(n);
            else
                closed = n == 0 || errno != EINTR;
        }
        if (got == 0)
            said = closed ? "it hung up" : "it does not answer";
        else if (reply[0] == 1)
            said = "it takes connections now";
        else
            said = "it refused the connection";
        if (got > 8 && reply[0] == 0) // "Failed" carries its reason
            said += ": " + std::string(reinterpret_cast<const char *>(reply) + 8,
                                       std::min<std::size_t>(reply[1], got - 8));
    }
    close(fd);
    return said;
}

// Why X failed, as the server says when asked afresh; a refusal's reason in libxcb's words
// if it wrote them (it sent the cookie, the question here does not).
std::string whyNoDisplay(const std::string &held) {
    const char *display = std::getenv("DISPLAY");
    std::string line = "cannot open the display";
    if (display && *display)
        line += std::string(" \"") + display + "\"";
    std::string said = askDisplay(display);
    const std::string refused = "it refused the connection";
    if (!held.empty())
        said = said.rfind(refused, 0) == 0 ? refused + ": " + held
                                           : (said.empty() ? held : said + ": " + held);
    if (!said.empty())
        line += ": " + said;
    return line;
}

// The one line that says why the start failed: a platform plugin that is missing (Qt tries
// the next one on its list, so X may have failed after it), one that would not start, or X.
std::string whyNoStart(const std::string &qtSaid, const std::string &held) {
    const auto failed = quotedAfter(qtSaid, "Could not load the Qt platform plugin");
    const auto missing = quotedAfter(qtSaid, "Could not find the Qt platform plugin");
    if (!missing)
        return failed && *failed != "xcb"
                   ? "the Qt platform plugin \"" + *failed + "\" could not start" +
                         (held.empty() ? "" : ": " + held)
                   : whyNoDisplay(held);
    std::string line = "the Qt platform plugin \"" + *missing + "\" is not installed";
    const std::string lead = "Available platform plugins are:";
    if (const auto at = qtSaid.find(lead); at != std::string::npos) {
        std::string list = oneLine(qtSaid.substr(at + lead.size()));
        if (!list.empty() && list.back() == '.')
            list.pop_back();
        line += " (installed: " + list + ")";
    }
    if (failed && *failed == "xcb")
        line += ", and " + whyNoDisplay(held);
    return line;
}

// While Qt starts, its messages are held with stderr (or passed straight on when the user
// asked for them); its fatal path (an abort with a core dump) becomes one clear line and a
// plain exit.
void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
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
    std::fprintf(stderr, "hyperbola-quiz: %s\n", whyNoStart(qtSaid, held).c_str());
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

    ui::declineDesktopSettings();

    std::optional<HeldStderr> held;
    if (!qtAskedToTalk())
        g_held = &held.emplace();
    std::vector<HeldMessage> messages;
    g_messages = &messages;
    g_previous = qInstallMessageHandler(startupMessages);
    // The program takes no command line: Qt's own options (-reverse, -style, -stylesheet,
    // -platform, -display...) would change its look or open files, so Qt sees the name alone.
    // A fixed name also keeps the window class the same however the program was started.
    static char name[] = "hyperbola-quiz";
    static char *qtArgv[] = {name, nullptr};
    static int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(g_previous);
    g_messages = nullptr;
    g_held = nullptr;
    held.reset();
    for (const HeldMessage &m : messages)
        if (!m.passedOn)
            qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category), m.text);

    ui::initPlatform(app);
    ui::Program program;
    program.start();
    if (started)
        started(program);
    return QApplication::exec();
}

} // namespace quiz::app
