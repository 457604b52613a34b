// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace quiz::testing {

namespace {

// Starts a program with posix_spawn in an explicit environment, collects its output through
// non-blocking pipes and turns its wait status into an Ending. The constructor sets up the pipes,
// and both notice() and wait() pump output through drain(), so a child that prints a lot does not
// block on a full pipe while the test waits. The members share two conventions: a descriptor of -1
// is closed or was never opened, and status_ stays empty until the child has been reaped. Waits
// pass through scaled(), which stretches them on machines with few cores.
std::string resolve(const std::string &name) {
    if (name.find('/') != std::string::npos)
        return name;
    // Debian's own binaries first: a stand-in of the same name may sit earlier on PATH.
    for (const char *dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
        const std::string path = dir + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    throw std::runtime_error(name + " is not installed (see packaging/debian-packages.txt)");
}

// Resetting to -1 makes a second call harmless and tells the loops elsewhere that this stream is
// finished.
void closeFd(int &fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Reads what is there; false once the other end has closed.
bool readSome(int fd, std::string &into) {
    char buf[8192];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    // EAGAIN and EINTR mean nothing to read yet, so the stream stays open; end of file (n == 0)
    // and other errors report it closed.
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

} // namespace

Environment sanitizerEnvironment() {
    Environment env;
    // Unset variables are left out; one set to an empty value is still passed on as "NAME=".
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char *value = std::getenv(name))
            env.push_back(std::string(name) + '=' + value);
    return env;
}

Environment tracedSanitizerEnvironment() {
    Environment env = sanitizerEnvironment();
    const auto asan = std::find_if(env.begin(), env.end(), [](const std::string &e) {
        return e.rfind("ASAN_OPTIONS=", 0) == 0;
    });
    // Appended last because the later setting of an option wins: "ASAN_OPTIONS=halt_on_error=1"
    // becomes "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0".
    if (asan == env.end())
        env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    else
        *asan += ":detect_leaks=0";
    return env;
}

bool Ending::exited() const {
    return WIFEXITED(status);
}
int Ending::exitCode() const {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
int Ending::signalNumber() const {
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}
std::string Ending::describe() const {
    std::string s = WIFEXITED(status) ? "exit status " + std::to_string(exitCode())
                                      : "killed by signal " + std::to_string(signalNumber());
    if (WIFSIGNALED(status) && WCOREDUMP(status))
        s += " (core dumped)";
    return s + "\n--- stdout\n" + out + "--- stderr\n" + err + "---";
}

Child::Child(const std::vector<std::string> &argv, const Environment &env, Options options) {
    const std::string path = resolve(argv.at(0));
    std::vector<char *> args, envp;
    // The arrays only borrow the strings of argv and env, which must outlive the spawn call. Both
    // need a closing null pointer.
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1}, noticePipe[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.capture) {
        // O_CLOEXEC keeps the original pipe ends out of the started program; the copies dup2 makes
        // on 1, 2 and 3 lose the flag and survive the exec.
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (options.notice) {
        if (pipe2(noticePipe, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_adddup2(&actions, noticePipe[1], 3);
    }
    // Its own process group, so a test that stops it reaches what it started too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid.
    posix_spawnattr_setpgroup(&attr, 0);

    const int rc = posix_spawn(&pid_, path.c_str(), &actions, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent must drop its write ends, or its reads would never see end of file after the
    // child exits.
    for (int *p : {outPipe, errPipe, noticePipe})
        closeFd(p[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
    notice_ = noticePipe[0];
    for (int fd : {out_, err_, notice_})
        if (fd >= 0)
            fcntl(fd, F_SETFL, O_NONBLOCK);
    // posix_spawn returns the error number itself instead of setting errno.
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
    }
}

Child::~Child() {
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        // Reaps the killed child so that no zombie is left behind.
        waitpid(pid_, &status, 0);
    }
    for (int *fd : {&out_, &err_, &notice_})
        closeFd(*fd);
}

bool Child::running() {
    // waitpid hands out an ending only once, so the stored status answers later calls and the pid
    // is not waited for again.
    if (pid_ < 0 || status_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
    return !status_;
}

void Child::drain(int timeoutMs) {
    std::vector<pollfd> fds;
    for (int fd : {out_, err_})
        if (fd >= 0)
            fds.push_back({fd, POLLIN, 0});
    if (fds.empty())
        return;
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return;
    // poll may have woken for just one pipe. Reading the other is still fine: being non-blocking,
    // it gives EAGAIN and stays open.
    if (out_ >= 0 && !readSome(out_, outText_))
        closeFd(out_);
    if (err_ >= 0 && !readSome(err_, errText_))
        closeFd(err_);
}

std::optional<std::string> Child::notice(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + scaled(timeout);
    while (notice_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        if (const auto nl = noticeText_.find('\n'); nl != std::string::npos)
            return noticeText_.substr(0, nl);
        pollfd p{notice_, POLLIN, 0};
        // Short slices of 50 ms let drain() run between polls, so the child can keep printing
        // before it gives its notice.
        if (poll(&p, 1, 50) > 0 && !readSome(notice_, noticeText_))
            closeFd(notice_);
        drain(0);
    }
    // The last read may have brought the line just as the pipe closed or the time ran out. Text
    // without a newline does not count.
    if (const auto nl = noticeText_.find('\n'); nl != std::string::npos)
        return noticeText_.substr(0, nl);
    return std::nullopt;
}

Ending Child::wait(std::chrono::milliseconds timeout) {
    timeout = scaled(timeout);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    while (out_ >= 0 || err_ >= 0 || running()) {
        if (std::chrono::steady_clock::now() > deadline)
            break;
        if (!ended && !running()) {
            ended = true; // what it started may hold the pipes: read on a little, not forever
            // min() means this grace period can shorten the caller's deadline but not extend it.
            deadline =
                std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(2));
        }
        // With both pipes closed drain() would return at once and the loop would spin, so this
        // waits for the exit itself.
        if (out_ < 0 && err_ < 0)
            waitUntil([this] { return !running(); }, std::chrono::milliseconds(50));
        else
            drain(50);
    }
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = status;
        errText_ += "\n[the test killed it: still running after " +
                    std::to_string(timeout.count()) + " ms]\n";
    }
    return {status_.value_or(0), outText_, errText_};
}

void Child::stop() {
    if (!running())
        return;
    kill(pid_, SIGTERM);
    // running() reaps the child as it polls, so the wait ends as soon as the exit is seen.
    if (!waitUntil([this] { return !running(); }, std::chrono::seconds(5)))
        kill(pid_, SIGKILL);
    waitUntil([this] { return !running(); }, std::chrono::seconds(5));
}

TempDir::TempDir() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quiz-test-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::sub(const std::string &name) const {
    const std::string dir = path_ + '/' + name;
    std::filesystem::create_directories(dir);
    // Set explicitly because the mode of a newly created directory depends on the umask.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    return dir;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds timeout) {
    // Worked out once, on the first call, so later changes to the variable or the CPU affinity
    // have no effect.
    static const double scale = [] {
        if (const char *given = std::getenv("QUIZ_TIME_SCALE")) {
            char *end = nullptr;
            const double value = std::strtod(given, &end);
            // Text that does not start with a number falls through to the core count; values below
            // 1 are raised to 1.
            if (end != given)
                return std::max(1.0, value);
        }
        cpu_set_t cores;
        CPU_ZERO(&cores);
        const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 8;
        // With 2 cores the factor is 8 / 2 = 4, so 30 s becomes 120 s; with 16 it would be 0.5 and
        // is held at 1.
        return std::max(1.0, 8.0 / std::max(1, count));
    }();
    return std::chrono::milliseconds(
        static_cast<long long>(static_cast<double>(timeout.count()) * scale));
}

Ending run(const std::vector<std::string> &argv, const Environment &env,
           std::chrono::milliseconds timeout) {
    Child child(argv, env);
    return child.wait(timeout);
}

bool straceCanTrace() {
    // strace passes on the exit status of the program it traces, so 0 means that `true` really ran
    // under it.
    return run({"strace", "-o", "/dev/null", "true"}, {"PATH=/usr/bin:/bin"}).exitCode() == 0;
}

} // namespace quiz::testing
