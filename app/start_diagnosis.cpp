// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start_diagnosis.h"

#include "messages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quiz::app {

namespace {

// The text between the first pair of double quotes after `lead`, if `text` has `lead`.
std::optional<std::string> quotedAfter(const std::string &text, const std::string &lead) {
    const auto at = text.find(lead);
    if (at == std::string::npos)
        return std::nullopt;
    const auto open = text.find('"', at + lead.size());
    // Without the check on `open`, npos + 1 would wrap to 0 and the second search would start at
    // the beginning of the text. An empty pair of quotes gives an empty string, not nullopt.
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

// What askDisplay says, in the user's language: its own words are translated, the server's
// reason after them stays as the server gave it.
std::string inUsersLanguage(const std::string &said) {
    static const char *const answers[] = {
        QUIZ_MESSAGE("nothing answers there"),     QUIZ_MESSAGE("it hung up"),
        QUIZ_MESSAGE("it does not answer"),        QUIZ_MESSAGE("it takes connections now"),
        QUIZ_MESSAGE("it refused the connection"),
    };
    for (const char *answer : answers) {
        const std::size_t n = std::strlen(answer);
        // An answer counts only as the whole text or when a colon follows it, so library text that
        // merely starts with the same words is not half translated. In "it refused the connection:
        // No protocol specified" the part before the colon is translated and the rest is kept.
        if (said.compare(0, n, answer) == 0 && (said.size() == n || said[n] == ':'))
            return tr(answer) + said.substr(n);
    }
    return said;
}

// Why X failed, as the server says when asked afresh; a refusal's reason in libxcb's words
// if it wrote them (it sent the cookie, the question here does not).
std::string whyNoDisplay(const std::string &held, const char *display, const AskDisplay &ask) {
    std::string line = display && *display ? fill(tr("cannot open the display \"%s\""), {display})
                                           : std::string(tr("cannot open the display"));
    std::string said = ask(display);
    const std::string refused = "it refused the connection";
    // The comparison is with the English words, so translation has to wait until the line is put
    // together below. On a refusal, `held` replaces the server's own reason; after any other
    // answer it is added behind it, and with no answer it stands alone.
    if (!held.empty())
        said = said.rfind(refused, 0) == 0 ? refused + ": " + held
                                           : (said.empty() ? held : said + ": " + held);
    if (!said.empty())
        line += ": " + inUsersLanguage(said);
    return line;
}

} // namespace

std::string oneLine(const std::string &text) {
    std::string line;
    for (const char c : text) {
        // The cast matters for UTF-8 text: bytes above 127 may be negative as char, which the
        // cctype functions do not accept.
        const bool blank = std::isspace(static_cast<unsigned char>(c)) ||
                           std::iscntrl(static_cast<unsigned char>(c));
        // Blanks before the first visible character are dropped and a run adds one space: "\n
        // a\t\nb\n" becomes "a b" once the trailing space is cut below.
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string whyNoStart(const std::string &qtSaid, const std::string &held, const char *display,
                       const AskDisplay &ask) {
    const auto failed = quotedAfter(qtSaid, "Could not load the Qt platform plugin");
    const auto missing = quotedAfter(qtSaid, "Could not find the Qt platform plugin");
    // With neither message present, `failed` is empty too and the X server is asked, just as when
    // xcb itself failed.
    if (!missing)
        return failed && *failed != "xcb"
                   ? fill(tr("the Qt platform plugin \"%s\" could not start"), {*failed}) +
                         (held.empty() ? "" : ": " + held)
                   : whyNoDisplay(held, display, ask);
    std::string line = fill(tr("the Qt platform plugin \"%s\" is not installed"), {*missing});
    const std::string lead = "Available platform plugins are:";
    // The list is taken to the end of `qtSaid`, which works because the fatal message that carries
    // it comes last.
    if (const auto at = qtSaid.find(lead); at != std::string::npos) {
        std::string list = oneLine(qtSaid.substr(at + lead.size()));
        if (!list.empty() && list.back() == '.')
            list.pop_back();
        line += ' ' + fill(tr("(installed: %s)"), {list});
    }
    if (failed && *failed == "xcb")
        line = fill(tr("%s, and %s"), {line, whyNoDisplay(held, display, ask)});
    return line;
}

std::optional<std::string> lostDisplay(const std::string &qtSaid) {
    // Qt's xcb and Wayland plugins, as they end the program.
    if (qtSaid.rfind("The X11 connection broke", 0) == 0)
        return tr("lost the connection to the display: the X server stopped or closed it; the "
                  "test has ended");
    if (qtSaid.rfind("The Wayland connection broke", 0) == 0 ||
        qtSaid.rfind("The Wayland connection experienced a fatal error", 0) == 0)
        return tr("lost the connection to the display: the Wayland compositor stopped or closed "
                  "it; the test has ended");
    return std::nullopt;
}

std::string askDisplay(const char *display) {
    if (!display)
        return {};
    std::string name = display;
    // "unix:0" becomes ":0"; the colon stays for the test that follows.
    if (name.rfind("unix:", 0) == 0)
        name.erase(0, 4);
    if (name.empty() || name[0] != ':')
        return {}; // over the network: left to what the libraries said
    // The screen is cut off: ":0.1" gives "0". Without a dot the count is huge and substr stops at
    // the end of the name.
    const std::string number = name.substr(1, name.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const std::string file = "/tmp/.X11-unix/X" + number;
    int fd = -1;
    // The abstract socket, whose name starts with a zero byte, is tried before the socket file.
    for (const bool abstract : {true, false}) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + (abstract ? 1 : 0), file.data(), file.size());
        // Each counted byte belongs to an abstract name, so the length ends with the text: for X0,
        // 2 + 1 + 17 = 20, and 19 for the file.
        const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                                (abstract ? 1 : 0) + file.size());
        if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0)
            break;
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    if (fd < 0)
        return QUIZ_MESSAGE("nothing answers there");
    // Connection setup, little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string said;
    // startProgram ignores SIGPIPE, so a server that has already closed makes this write fail
    // instead of ending the program.
    if (write(fd, setup, sizeof setup) != static_cast<ssize_t>(sizeof setup)) {
        said = QUIZ_MESSAGE("it hung up");
    } else {
        unsigned char reply[8 + 256];
        std::size_t got = 0;
        pollfd p{fd, POLLIN, 0};
        bool closed = false; // an end of file, or a reset when it closed unread
        // Each wait lasts up to one second and starts anew after every read; a full buffer, a
        // close or a silent second ends the loop. An interrupted read is tried again.
        while (got < sizeof reply && !closed && poll(&p, 1, 1000) > 0) {
            const ssize_t n = read(fd, reply + got, sizeof reply - got);
            if (n > 0)
                got += static_cast<std::size_t>(n);
            else
                closed = n == 0 || errno != EINTR;
        }
        // The first byte is the server's verdict: 1 accepts, and anything else, a request for
        // further authentication included, counts as a refusal.
        if (got == 0)
            said = closed ? QUIZ_MESSAGE("it hung up") : QUIZ_MESSAGE("it does not answer");
        else if (reply[0] == 1)
            said = QUIZ_MESSAGE("it takes connections now");
        else
            said = QUIZ_MESSAGE("it refused the connection");
        // The second byte is the reason's length and the text starts at byte 8. The smaller count
        // keeps to what arrived: a stated length of 22 with 20 bytes received yields 12
        // characters.
        if (got > 8 && reply[0] == 0) // "Failed" carries its reason
            said += ": " + std::string(reinterpret_cast<const char *>(reply) + 8,
                                       std::min<std::size_t>(reply[1], got - 8));
    }
    close(fd);
    return said;
}

} // namespace quiz::app
