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

// `frameNs` is taken the moment the frame is known to be on the server; the rest is
// gathered afterwards so that it does not count. VmHWM is this process's own peak resident
// set since its exec; RssAnon the part of it that is heap and other private memory.
inline void reportFrame(long long frameNs, const char *extra = "") {
    std::printf("frame_ns %lld peak_rss_kib %ld anon_kib %ld%s\n", frameNs, statusKiB("VmHWM"),
                statusKiB("RssAnon"), extra);
    std::fflush(stdout);
}

} // namespace bench
