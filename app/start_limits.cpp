// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start_limits.h"

#include "messages.h"

#include <QLibraryInfo>
#include <QThread>
#include <QThreadPool>
#include <QVersionNumber>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiz::app {

namespace {

// A whole test with a session and an accessibility bus holds about a dozen descriptors at
// most; five times that leaves room for what libraries open on their own.
constexpr rlim_t kDescriptorsNeeded = 64;

// More than a thread's stack: if this much cannot be mapped, neither can a thread.
constexpr std::size_t kMemoryProbe = std::size_t{16} << 20;

// What a whole test adds to the address space after the start: on Debian 13 under a limit,
// with one heap, its peak lay 48 MiB above the start on two cores and on five. Short of it, the
// run would end midway in a library that aborts when an allocation fails (GLib), with nothing
// kept and no clear word.
constexpr std::size_t kRunHeadroom = std::size_t{48} << 20;
// Qt 6.5 and later paint large fills on a pool of their own, up to a thread per core, each
// with a stack of its own: room for those past the two the figure above had.
constexpr std::size_t kPaintingThreadStack = std::size_t{8} << 20;

std::string limit(rlim_t value) {
    return std::to_string(static_cast<unsigned long long>(value));
}

bool canMap(std::size_t bytes) {
    void *p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    munmap(p, bytes);
    return true;
}

bool memoryShort() {
    return !canMap(kMemoryProbe);
}

bool memoryLimited() {
    rlimit as{};
    return getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY;
}

bool threadsShort() {
    pthread_t t;
    if (pthread_create(
            &t, nullptr, [](void *) -> void * { return nullptr; }, nullptr) != 0)
        return true;
    pthread_join(t, nullptr);
    return false;
}

std::size_t descriptorsOpen() {
    std::error_code e;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", e);
         !e && it != std::filesystem::directory_iterator(); it.increment(e))
        ++n;
    return n;
}

std::string memoryLine() {
    rlimit as{};
    if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY)
        return fill(tr("not enough memory: the limit on memory (ulimit -v) is %s KiB; the test "
                       "needs more"),
                    {limit(as.rlim_cur / 1024)});
    return tr("not enough memory: the system has no more to give the test");
}

std::string threadLine() {
    rlimit procs{};
    if (getrlimit(RLIMIT_NPROC, &procs) == 0 && procs.rlim_cur != RLIM_INFINITY)
        return fill(tr("cannot start a thread: the limit on processes (ulimit -u) is %s"),
                    {limit(procs.rlim_cur)});
    return tr("cannot start a thread: the system refused it");
}

} // namespace

void openStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", O_RDWR); // the lowest free number: this one
        if (opened >= 0 && opened != fd)
            close(opened);
    }
}

std::optional<std::string> tooFewDescriptors() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= kDescriptorsNeeded)
        return std::nullopt;
    if (files.rlim_max == RLIM_INFINITY || files.rlim_max >= kDescriptorsNeeded) {
        files.rlim_cur = kDescriptorsNeeded;
        if (setrlimit(RLIMIT_NOFILE, &files) == 0)
            return std::nullopt;
    }
    return fill(tr("too few file descriptors: the limit (ulimit -n) is %s; the test needs %s"),
                {limit(files.rlim_cur), limit(kDescriptorsNeeded)});
}

void dropRefusedScaleFactor() {
    const char *value = std::getenv("QT_SCALE_FACTOR");
    if (!value || !*value)
        return;
    char *end = nullptr;
    const double factor = std::strtod(value, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == value || *end != '\0' || !std::isfinite(factor) || factor <= 0)
        unsetenv("QT_SCALE_FACTOR");
}

void findTheRuntimeFolder() {
    struct stat st {};
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        return;
    const std::string own = "/run/user/" + std::to_string(getuid());
    if (stat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
        (st.st_mode & 0777) == 0700)
        setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
}

void keepToOneHeapUnderAMemoryLimit() {
    // Each thread's own malloc heap reserves 64 MiB of address space, which a limit counts in
    // full: how many there are would depend on the cores and the timing.
    if (memoryLimited())
        mallopt(M_ARENA_MAX, 1);
}

std::optional<std::string> tooLittleMemoryForARun() {
    if (!memoryLimited())
        return std::nullopt;
    std::size_t headroom = kRunHeadroom;
    if (QLibraryInfo::version() >= QVersionNumber(6, 5))
        headroom += static_cast<std::size_t>(std::max(0, QThread::idealThreadCount() - 2)) *
                    kPaintingThreadStack;
    if (canMap(headroom))
        return std::nullopt;
    return memoryLine();
}

void keepPaintingOnOneThread() {
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
    pool->waitForDone();
}

bool threadRefused(const std::string &qtSaid) {
    return qtSaid.rfind("QThread::start: Thread creation error", 0) == 0;
}

std::optional<std::string> shortOfResources() {
    if (memoryShort())
        return memoryLine();
    if (threadsShort())
        return threadLine();
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
        descriptorsOpen() + 2 >= files.rlim_cur)
        return fill(tr("too few file descriptors: the limit (ulimit -n) is %s; the test needs %s"),
                    {limit(files.rlim_cur), limit(kDescriptorsNeeded)});
    return std::nullopt;
}

std::string noThreadLine() {
    if (const auto why = shortOfResources())
        return *why;
    return threadLine();
}

} // namespace quiz::app
