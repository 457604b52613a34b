// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole test taken in the real program under strace, on its own X server and session bus:
// the program creates, writes, renames and removes no file, and opens no socket but local
// ones to the display server and the session or accessibility bus.
#include "child_process.h"
#include "question_bank.h"
#include "x_clicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace quiz::testing;
using namespace std::chrono_literals;

namespace {

// ---- what the trace may show ------------------------------------------------------------

// Syscalls that change the file system whenever they succeed.
const char *const kChanging[] = {
    "creat",     "mkdir",       "mkdirat",      "rmdir",       "unlink",   "unlinkat",
    "rename",    "renameat",    "renameat2",    "link",        "linkat",   "symlink",
    "symlinkat", "truncate",    "ftruncate",    "mknod",       "mknodat",  "chmod",
    "fchmod",    "fchmodat",    "chown",        "fchown",      "lchown",   "fchownat",
    "utime",     "utimes",      "utimensat",    "futimesat",   "setxattr", "lsetxattr",
    "fsetxattr", "removexattr", "lremovexattr", "fremovexattr"};

const char *const kWriteFlags[] = {"O_WRONLY", "O_RDWR",   "O_CREAT",
                                   "O_TRUNC",  "O_APPEND", "O_TMPFILE"};

struct Call {
    std::string file; // the trace file: one per thread
    std::string line;
    std::string name;
    std::string args;
    std::string result;
    [[nodiscard]] bool succeeded() const {
        return !result.empty() && result[0] != '-' && result[0] != '?';
    }
};

std::vector<Call> readTrace(const std::string &dir) {
    std::vector<Call> calls;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("trace.", 0) != 0)
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const auto open = line.find('(');
            const auto eq = line.rfind(") = ");
            if (open == std::string::npos || eq == std::string::npos || eq < open)
                continue; // signals, exits
            calls.push_back({entry.path().filename().string(), line, line.substr(0, open),
                             line.substr(open + 1, eq - open - 1), line.substr(eq + 4)});
        }
    }
    return calls;
}

// The first quoted string of the arguments: the path.
std::string firstPath(const std::string &args) {
    const auto a = args.find('"');
    const auto b = a == std::string::npos ? a : args.find('"', a + 1);
    return b == std::string::npos ? std::string() : args.substr(a + 1, b - a - 1);
}

bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

struct Verdict {
    std::vector<std::string> faults;
    std::vector<std::string> libraryCache; // allowed, but named in the output
    int displayConnects = 0;
    int busConnects = 0;
};

// Judges every traced call. `home` is the program's home; `display` its X socket name
// ("/tmp/.X11-unix/X100", reached as an abstract or a file socket); `bus` the session bus.
Verdict judge(const std::vector<Call> &calls, const std::string &home, const std::string &display,
              const std::string &bus) {
    Verdict v;
    // fontconfig, not the program, writes a cache of the font directories into
    // ~/.cache/fontconfig when the system's cache is missing or older than the fonts; on a
    // machine whose fonts were installed the usual way it writes nothing.
    const std::string fontCache = home + "/.cache/fontconfig";
    auto inFontCache = [&](const std::string &path) {
        return path == home + "/.cache" || path.rfind(fontCache, 0) == 0;
    };
    auto fault = [&](const Call &c, const std::string &why) {
        v.faults.push_back(why + ": " + c.line + "   [" + c.file + "]");
    };

    for (const Call &c : calls) {
        const bool opening = c.name == "open" || c.name == "openat" || c.name == "openat2";
        bool writes = false;
        if (opening && c.succeeded())
            for (const char *flag : kWriteFlags)
                writes = writes || has(c.args, flag);
        const bool changes = c.succeeded() && std::find(std::begin(kChanging), std::end(kChanging),
                                                        c.name) != std::end(kChanging);
        if (writes || changes) {
            const std::string path = firstPath(c.args);
            if (writes && path == "/dev/null")
                continue;
            if (inFontCache(path)) {
                v.libraryCache.push_back(c.line);
                continue;
            }
            fault(c, writes ? "opens a file for writing" : "changes the file system");
            continue;
        }

        if (c.name == "socket" && c.succeeded() && c.args.rfind("AF_UNIX", 0) != 0)
            fault(c, "opens a socket that is not local");
        else if (c.name == "bind" || c.name == "listen" || c.name == "accept" ||
                 c.name == "accept4")
            fault(c, "offers a socket");
        else if (c.name == "connect" || (c.name == "sendto" && has(c.args, "sa_family="))) {
            if (!has(c.args, "AF_UNIX")) {
                fault(c, "reaches out beyond the machine");
                continue;
            }
            const std::string path = [&] {
                const auto at = c.args.find("sun_path=");
                if (at == std::string::npos)
                    return std::string();
                std::string p = c.args.substr(at + 9);
                if (!p.empty() && p[0] == '@')
                    p.erase(0, 1); // abstract
                return firstPath(p);
            }();
            if (path == display)
                ++v.displayConnects;
            else if (path == bus)
                ++v.busConnects;
            else if (!has(path, "/at-spi/") && !has(path, "at-spi2"))
                fault(c, "connects to something that is neither display nor bus");
        }
    }
    return v;
}

// ---- the desk -------------------------------------------------------------------------------

std::string joined(const std::vector<std::string> &lines) {
    std::ostringstream s;
    for (const std::string &l : lines)
        s << "  " << l << '\n';
    return s.str();
}

// A private session bus that knows no services, so nothing gets started on demand.
std::string writeBusConfig(const std::string &dir) {
    const std::string file = dir + "/bus.conf";
    std::ofstream(file)
        << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)"
        << dir << R"(/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    return file;
}

TEST(NothingWritten, AWholeTestUnderStraceWritesNoFileAndTalksOnlyToDisplayAndBus) {
    if (!straceCanTrace())
        GTEST_SKIP() << "strace cannot trace here (ptrace is not permitted)";
    TempDir dir;
    const std::string home = dir.sub("home");
    const std::string traceDir = dir.sub("trace");

    // An X server of the test's own, on a display it picks and names on fd 3.
    Child xvfb({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-dpi", "96",
                "-nolisten", "tcp", "-noreset"},
               {"PATH=/usr/bin:/bin"}, {.capture = false, .notice = true});
    const std::optional<std::string> display = xvfb.notice(20s);
    ASSERT_TRUE(display && !display->empty()) << "no X server could be started";
    const std::string displayName = ':' + *display;

    Child bus({"dbus-daemon", "--config-file=" + writeBusConfig(dir.path()), "--nofork",
               "--print-address=3"},
              {"PATH=/usr/bin:/bin"}, {.capture = false, .notice = true});
    const std::optional<std::string> busAddress = bus.notice(20s);
    ASSERT_TRUE(busAddress) << "the session bus did not start";

    Environment env = {"PATH=/usr/bin:/bin",     "LANG=C.UTF-8",
                       "HOME=" + home,           "XDG_RUNTIME_DIR=" + dir.sub("runtime"),
                       "DISPLAY=" + displayName, "DBUS_SESSION_BUS_ADDRESS=" + *busAddress};
    Environment programEnv = env;
    for (const std::string &e : tracedSanitizerEnvironment())
        programEnv.push_back(e);

    Child program({"strace", "-f", "-ff", "-qq", "-s", "512", "-o", traceDir + "/trace", "-e",
                   "trace=%file,socket,socketpair,connect,bind,listen,accept,accept4,sendto,"
                   "ftruncate,fchmod,fchown,fsetxattr,fremovexattr",
                   QUIZ_PROGRAM},
                  programEnv);

    // Right answers throughout, clicked where a person would: the middle of each control.
    const auto welcome = findWindow(env, "График функции y=k/x", 60s);
    ASSERT_TRUE(welcome) << program.wait(1s).describe();
    ASSERT_TRUE(clickAt(env, *welcome, 264 + 60, 312 + 16)); // Command1, "Начать тест"
    pauseAfterPress();
    const auto test = findWindow(env, "Тест   График функции y=k/x", 30s);
    ASSERT_TRUE(test);
    const int answerTops[] = {88, 152, 216, 280};
    for (const quiz::Question &q : quiz::kQuestionBank) {
        ASSERT_TRUE(clickAt(env, *test, 608 + 200, answerTops[q.rightAnswer] + 28)); // optVar
        ASSERT_TRUE(clickAt(env, *test, 32 + 72, 496 + 20));                         // Command1
        pauseAfterPress();
    }
    const auto results = findWindow(env, "Результаты", 30s);
    ASSERT_TRUE(results);
    ASSERT_TRUE(clickAt(env, *results, 456 + 68, 408 + 20)); // Command2, "Выход"

    const Ending end = program.wait(60s);
    ASSERT_TRUE(end.exited() && end.exitCode() == 0) << end.describe();
    bus.stop();
    xvfb.stop();

    const std::vector<Call> calls = readTrace(traceDir);
    ASSERT_GT(calls.size(), 100u) << "the trace is nearly empty";
    const std::string busPath = dir.path() + "/bus";
    const Verdict v = judge(calls, home, "/tmp/.X11-unix/X" + *display, busPath);
    EXPECT_TRUE(v.faults.empty()) << v.faults.size() << " forbidden calls:\n" << joined(v.faults);
    EXPECT_GT(v.displayConnects, 0) << "the trace never shows the display connection";
    EXPECT_GT(v.busConnects, 0) << "the trace never shows the session bus connection";
    if (!v.libraryCache.empty())
        std::cout << "fontconfig wrote its own cache (allowed):\n" << joined(v.libraryCache);
}

} // namespace
