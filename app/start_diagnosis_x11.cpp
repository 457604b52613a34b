// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Asking a local X server afresh why it would not take the program, over its Unix socket.

#include "start_diagnosis.h"

#include "messages.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quiz::app {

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
        return QUIZ_MESSAGE("nothing answers there");
    // Connection setup, little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string said;
    if (write(fd, setup, sizeof setup) != static_cast<ssize_t>(sizeof setup)) {
        said = QUIZ_MESSAGE("it hung up");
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
            said = closed ? QUIZ_MESSAGE("it hung up") : QUIZ_MESSAGE("it does not answer");
        else if (reply[0] == 1)
            said = QUIZ_MESSAGE("it takes connections now");
        else
            said = QUIZ_MESSAGE("it refused the connection");
        if (got > 8 && reply[0] == 0) // "Failed" carries its reason
            said += ": " + std::string(reinterpret_cast<const char *>(reply) + 8,
                                       std::min<std::size_t>(reply[1], got - 8));
    }
    close(fd);
    return said;
}

} // namespace quiz::app
