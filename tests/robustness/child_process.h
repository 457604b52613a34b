// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Starting other programs from a test with exactly the environment the test gives, and
// reading what they print and how they end.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quiz::testing {

using Environment = std::vector<std::string>; // NAME=value entries, nothing inherited

// The test's own sanitizer settings, so a sanitized build checks its children alike.
Environment sanitizerEnvironment();

// The same for a program run under strace: LeakSanitizer stops the world through ptrace,
// which strace already holds, so leak checking is off there; the rest stays on.
Environment tracedSanitizerEnvironment();

// The ending of a child.
struct Ending {
    int status = 0; // as waitpid gives it
    std::string out;
    std::string err;

    [[nodiscard]] bool exited() const;
    [[nodiscard]] int exitCode() const;     // -1 if it did not exit
    [[nodiscard]] int signalNumber() const; // 0 if no signal ended it
    [[nodiscard]] std::string describe() const;
};

class Child {
public:
    struct Options {
        bool capture = true; // stdout and stderr into pipes; else to /dev/null
        bool notice = false; // a pipe on fd 3 for the child to say it is ready
    };

    // argv[0] is a path, or a name looked up on /usr/bin:/bin. stdin is /dev/null.
    Child(const std::vector<std::string> &argv, const Environment &env, Options options);
    Child(const std::vector<std::string> &argv, const Environment &env)
        : Child(argv, env, Options{}) {}
    ~Child(); // a child still running is killed
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    [[nodiscard]] bool running();

    // The first line the child writes on fd 3, or nothing if it ends or the time runs out.
    std::optional<std::string> notice(std::chrono::milliseconds timeout);

    // Waits for the end, reading its output meanwhile; on timeout kills it and says so in
    // the ending's err.
    Ending wait(std::chrono::milliseconds timeout);

    // SIGTERM, then SIGKILL if it does not go within a few seconds.
    void stop();

private:
    void drain(int timeoutMs);

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1, notice_ = -1;
    std::string outText_, errText_, noticeText_;
    std::optional<int> status_;
};

// A fresh directory, removed with everything in it at the end of its scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    [[nodiscard]] const std::string &path() const { return path_; }
    // A subdirectory, made private (0700) as a runtime directory must be.
    [[nodiscard]] std::string sub(const std::string &name) const;

private:
    std::string path_;
};

// Runs a program to its end.
Ending run(const std::vector<std::string> &argv, const Environment &env,
           std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Whether strace can trace here: a container may forbid ptrace.
bool straceCanTrace();

// A time on an 8-core machine, as long as this one needs: deadlines only bound a failure, so
// with fewer cores for the test (taskset counts) it is 8 / cores times as long; QUIZ_TIME_SCALE
// overrides, as for the test desks. Every timeout here is scaled by it.
std::chrono::milliseconds scaled(std::chrono::milliseconds timeout);

// Polls `done` until it holds or the time runs out.
template <typename F>
bool waitUntil(F done, std::chrono::milliseconds timeout);

} // namespace quiz::testing

#include <thread>

template <typename F>
bool quiz::testing::waitUntil(F done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + scaled(timeout);
    auto pause = std::chrono::milliseconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
    return true;
}
