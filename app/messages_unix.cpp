// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's language through gettext, from the catalogues installed beside the program.

#include "messages.h"

#include <libintl.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace quiz::app {

namespace {

constexpr const char *kDomain = "hyperbola-quiz";

// The catalogue folder: QUIZ_LOCALE_DIR is the path from the program's folder to it, the same
// in the build folder and installed.
std::string catalogueDir() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return QUIZ_INSTALLED_LOCALE_DIR;
    std::string dir(self, static_cast<std::size_t>(n));
    dir.erase(dir.rfind('/') + 1);
    return dir + QUIZ_LOCALE_DIR;
}

} // namespace

const char *tr(const char *english) {
    static std::once_flag bound;
    std::call_once(bound, [] {
        const int saved = errno;
        // Qt sets the same locale when it starts; a start that fails may not have got there.
        std::setlocale(LC_ALL, "");
        bindtextdomain(kDomain, catalogueDir().c_str());
        errno = saved;
    });
    return dgettext(kDomain, english);
}

} // namespace quiz::app
