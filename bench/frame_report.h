// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What every start-up subject prints once its first frame is on the X server, read by
// run_bench.py: the CLOCK_MONOTONIC time of that moment and the process's peak resident set.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace bench {

// A "Name:   N kB" line of /proc/self/status, in KiB, or -1.
inline long statusKiB(const char *name) {
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    const std::size_t len = std::strlen(name);
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, name, len) == 0 && line[len] == ':') {
            kib = std::strtol(line + len + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kib;
}

inline long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// How many shared objects the process has mapped, and whether the GTK 3 platform theme is one.
struct Libraries {
    int count = 0;
    bool gtkTheme = false;
};
inline Libraries mappedLibraries() {
    Libraries libs;
    std::FILE *f = std::fopen("/proc/self/maps", "r");
    if (!f)
        return libs;
    char line[4096];
    char last[4096] = "";
    while (std::fgets(line, sizeof line, f)) {
        const char *path = std::strchr(line, '/');
        if (!path || !std::strstr(path, ".so") || std::strcmp(path, last) == 0)
            continue;
        std::snprintf(last, sizeof last, "%s", path); // a library's mappings come together
        ++libs.count;
        libs.gtkTheme = libs.gtkTheme || std::strstr(path, "/libqgtk3.so");
    }
    std::fclose(f);
    return libs;
}

// `frameNs` is taken the moment the frame is known to be on the server; the rest is
// gathered afterwards so that it does not count. VmHWM is this process's own peak resident
// set since its exec; RssAnon the part of it that is heap and other private memory.
inline void reportFrame(long long frameNs, const char *extra = "") {
    const Libraries libs = mappedLibraries();
    std::printf("frame_ns %lld peak_rss_kib %ld anon_kib %ld libraries %d gtk_theme %d%s\n",
                frameNs, statusKiB("VmHWM"), statusKiB("RssAnon"), libs.count,
                libs.gtkTheme ? 1 : 0, extra);
    std::fflush(stdout);
}

} // namespace bench
