// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Odd starts on a working display: closed standard descriptors, a memory limit, a scale
// factor Qt would take and leave no window. Each either plays the whole test by clicks, as
// a person would, or ends in one line naming what is short and status 1: never a blank
// window that hangs, never a silent end.
#include "child_process.h"
#include "x_clicks.h"

#include "question_bank.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace quiz::testing;
using namespace std::chrono_literals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct OddStart {
    const char *name;
    const char *shell;                  // run by sh before the program, in the same process
    const char *env = nullptr;          // one more NAME=value
    const char *mayEndSaying = nullptr; // the line of a start that cannot run here
    bool memoryLimit = false;           // AddressSanitizer cannot run under one
    bool ownUser = false;               // as a user of its own: root's processes have no limit
};

// clang-format off
const OddStart kOddStarts[] = {
    // Once the X connection took descriptor 2, and standard error wrote into it.
    {"StandardDescriptorsClosed", "exec 0<&- 1>&- 2>&-"},
    // Qt took 0 and -1 and showed no window; the design's scale serves.
    {"ScaleFactorZero",          "true", "QT_SCALE_FACTOR=0"},
    {"ScaleFactorNegative",      "true", "QT_SCALE_FACTOR=-1"},
    {"ScaleFactorNotANumber",    "true", "QT_SCALE_FACTOR=big"},
    // Qt's painting threads could not start: a blank test window that hung for ever.
    {"MemoryLimit150000", "ulimit -v 150000", nullptr, "not enough memory", true},
    {"MemoryLimit120000", "ulimit -v 120000", nullptr, "not enough memory", true},
    {"MemoryLimit100000", "ulimit -v 100000", nullptr, "not enough memory", true},
    // The X connection failed for memory, and the display was blamed.
    {"MemoryLimit80000",  "ulimit -v 80000",  nullptr, "not enough memory", true},
    // Threads count as processes: the same blank window.
    {"ProcessLimit",      "ulimit -u 2",      nullptr, "cannot start a thread: the limit on processes (ulimit -u) is 2", false, true},
};
// clang-format on

void PrintTo(const OddStart &c, std::ostream *os) {
    *os << c.name;
}

class OddStarts : public ::testing::TestWithParam<OddStart> {
protected:
    static void SetUpTestSuite() {
        xvfb_ = new Child({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-dpi", "96",
                           "-nolisten", "tcp", "-noreset"},
                          {"PATH=/usr/bin:/bin"}, {.capture = false, .notice = true});
        if (const auto number = xvfb_->notice(20s))
            display_ = ':' + *number;
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    static Child *xvfb_;
    static std::string display_;
};
Child *OddStarts::xvfb_ = nullptr;
std::string OddStarts::display_;

TEST_P(OddStarts, PlayTheWholeTestOrSayWhyNotInOneLine) {
    const OddStart &c = GetParam();
    if (c.memoryLimit && kSanitized)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
    ASSERT_FALSE(display_.empty()) << "no X server could be started";
    TempDir dir;
    const std::string home = dir.sub("home"), runtime = dir.sub("runtime");
    Environment env = {"PATH=/usr/bin:/bin",  "LANG=C.UTF-8",
                       "HOME=" + home,        "XDG_RUNTIME_DIR=" + runtime,
                       "DISPLAY=" + display_, "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    std::vector<std::string> asUser;
    if (c.ownUser && getuid() == 0) {
        // nobody, whose processes this machine hardly runs; its folders made its own.
        asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        if (chmod(dir.path().c_str(), 0755) != 0 || chown(home.c_str(), 65534, 65534) != 0 ||
            chown(runtime.c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "cannot hand the test's folders to nobody";
        std::vector<std::string> probe = asUser;
        probe.insert(probe.end(), {"test", "-x", QUIZ_PROGRAM});
        if (run(probe, env).exitCode() != 0)
            GTEST_SKIP() << "nobody cannot run the program where it was built";
    }
    Environment programEnv = env;
    for (const std::string &e : sanitizerEnvironment())
        programEnv.push_back(e);
    if (c.env)
        programEnv.emplace_back(c.env);
    std::vector<std::string> argv = asUser;
    argv.insert(argv.end(),
                {"/bin/sh", "-c", std::string(c.shell) + "; exec \"$0\"", QUIZ_PROGRAM});
    Child program(argv, programEnv);

    // Each window, or the program's end: a start short of memory may get as far as the
    // welcome window (Qt 6.8 starts its painting threads at the first large fill).
    auto shown = [&](const char *title, std::optional<std::string> &window) {
        waitUntil(
            [&] {
                window = findWindow(env, title, 1s);
                return window || !program.running();
            },
            60s);
        return window.has_value();
    };
    auto endedInOneLine = [&] {
        const Ending end = program.wait(10s);
        if (end.err.find("error while loading shared libraries") != std::string::npos)
            GTEST_SKIP() << "the dynamic loader could not map Qt under this limit: " << end.err;
        ASSERT_TRUE(c.mayEndSaying) << "a window did not come: " << end.describe();
        EXPECT_TRUE(end.exited() && end.exitCode() == 1) << end.describe();
        EXPECT_EQ(end.err.find('\n'), end.err.size() - 1) << "not exactly one line:\n" << end.err;
        EXPECT_NE(end.err.find(std::string("hyperbola-quiz: ") + c.mayEndSaying), std::string::npos)
            << end.err;
    };
    std::optional<std::string> welcome, test, results;
    if (!shown("График функции y=k/x", welcome))
        return endedInOneLine();
    // Clicked at the design's places: the windows are at the design's scale.
    ASSERT_TRUE(clickAt(env, *welcome, 264 + 60, 312 + 16));
    pauseAfterPress();
    if (!shown("Тест   График функции y=k/x", test))
        return endedInOneLine();
    const int answerTops[] = {88, 152, 216, 280};
    for (const quiz::Question &q : quiz::kQuestionBank) {
        ASSERT_TRUE(clickAt(env, *test, 608 + 200, answerTops[q.rightAnswer] + 28));
        ASSERT_TRUE(clickAt(env, *test, 32 + 72, 496 + 20));
        pauseAfterPress();
    }
    if (!shown("Результаты", results))
        return endedInOneLine();
    ASSERT_TRUE(clickAt(env, *results, 456 + 68, 408 + 20)); // Exit
    const Ending end = program.wait(60s);
    EXPECT_TRUE(end.exited() && end.exitCode() == 0) << end.describe();
}

INSTANTIATE_TEST_SUITE_P(Display, OddStarts, ::testing::ValuesIn(kOddStarts),
                         [](const ::testing::TestParamInfo<OddStart> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
