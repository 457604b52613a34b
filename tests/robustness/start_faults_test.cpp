// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The program started where no display can be had: one clear line on stderr, exit status 1,
// and no abort (so no core dump), whatever way the display fails.
#include "child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace quiz::testing;

namespace {

// How a stand-in for an X server fails the client that connects to it.
enum class Fake {
    NotListening, // the socket exists, connecting is refused
    HangsUp,      // takes the connection and closes it at once
    Silent,       // takes the connection, reads, and never answers
    Refuses,      // answers the connection setup with "Failed", as a server denying access
    Recovers,     // hangs up on the first connection, welcomes the later ones (a restart)
};

constexpr const char *kRefusal = "Authorization required, but no authorization protocol specified";

// An abstract unix socket named as display :N's, which is where libxcb looks first, so
// nothing is made in the file system. No X server, so no -displayfd: it claims the first
// number whose socket it can bind, which a real server on that number would hold.
class FakeDisplay {
public:
    explicit FakeDisplay(Fake how)
        : how_(how) {
        for (int n = 100; n < 200 && fd_ < 0; ++n) {
            const std::string file = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(file))
                continue; // a real server, or what one left behind
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path + 1, file.data(), file.size());
            const auto len =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + file.size());
            if (bind(fd, reinterpret_cast<const sockaddr *>(&addr), len) == 0) {
                fd_ = fd;
                number_ = n;
            } else {
                close(fd);
            }
        }
        if (fd_ < 0)
            throw std::runtime_error("no free display number for the fake server");
        if (how_ != Fake::NotListening) {
            listen(fd_, 4);
            thread_ = std::thread([this] { serve(); });
        }
    }
    ~FakeDisplay() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        close(fd_);
    }
    FakeDisplay(const FakeDisplay &) = delete;
    FakeDisplay &operator=(const FakeDisplay &) = delete;

    [[nodiscard]] std::string name() const { return ':' + std::to_string(number_); }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            if (how_ == Fake::Refuses)
                refuse(c);
            if (how_ == Fake::Recovers && accepted_++ > 0)
                welcome(c);
            if (how_ == Fake::Silent)
                listenUntilGone(c);
            close(c);
        }
    }

    void listenUntilGone(int c) const {
        char buf[4096];
        for (pollfd p{c, POLLIN, 0}; !stop_;)
            if (poll(&p, 1, 20) > 0 && read(c, buf, sizeof buf) <= 0)
                return;
    }

    // The setup reply "Failed": status 0, the reason's length, protocol 11.0, the length of
    // what follows in 4-byte units, then the reason padded to 4 bytes.
    static void refuse(int c) {
        char request[4096];
        pollfd p{c, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0 || read(c, request, sizeof request) <= 0)
            return;
        const bool big = request[0] == 'B';
        const std::string reason = kRefusal;
        const std::size_t padded = (reason.size() + 3) / 4 * 4;
        auto u16 = [big](std::size_t v) {
            const auto lo = static_cast<char>(v & 0xff), hi = static_cast<char>(v >> 8);
            return big ? std::string{hi, lo} : std::string{lo, hi};
        };
        std::string reply;
        reply += '\0';
        reply += static_cast<char>(reason.size());
        reply += u16(11) + u16(0) + u16(padded / 4);
        reply += reason + std::string(padded - reason.size(), '\0');
        (void)!write(c, reply.data(), reply.size());
    }

    // The start of a setup reply "Success": as far as a client that asks whether the server
    // takes connections reads.
    static void welcome(int c) {
        char request[4096];
        pollfd p{c, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0 || read(c, request, sizeof request) <= 0)
            return;
        const char reply[8] = {1, 0, 11, 0, 0, 0, 0, 0};
        (void)!write(c, reply, sizeof reply);
    }

    Fake how_;
    int accepted_ = 0;
    int fd_ = -1;
    int number_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Which platform plugins the program finds: the system's, or a folder of its own made with
// or without Debian's separate Wayland plugin, whatever this machine has installed.
enum class Plugins { System, WithoutWayland, WithWayland };

// A copy of the program beside a qt.conf that points Qt at a plugin folder holding links to
// the system's platform plugins, the Wayland ones only if asked for. Returns the copy.
std::string programWithPlugins(const TempDir &dir, bool wayland) {
    namespace fs = std::filesystem;
    const fs::path root = dir.path();
    const fs::path platforms = root / "plugins" / "platforms";
    fs::create_directories(platforms);
    bool sawWayland = false;
    for (const auto &entry : fs::directory_iterator(fs::path(QUIZ_QT_PLUGINS) / "platforms")) {
        const bool isWayland =
            entry.path().filename().string().find("wayland") != std::string::npos;
        sawWayland = sawWayland || isWayland;
        if (!isWayland || wayland)
            fs::create_symlink(entry.path(), platforms / entry.path().filename());
    }
    if (wayland && !sawWayland)
        throw std::runtime_error("Qt's Wayland plugin is not installed (qt6-wayland, see "
                                 "packaging/debian-packages.txt)");
    const fs::path program = root / "hyperbola-quiz";
    fs::copy_file(QUIZ_PROGRAM, program);
    fs::permissions(program, fs::perms::owner_all);
    std::ofstream(root / "qt.conf") << "[Paths]\nPlugins=" << (root / "plugins").string() << "\n";
    return program.string();
}

struct FaultCase {
    const char *name;
    std::optional<std::string> display; // none: not set
    std::optional<Fake> fake;           // DISPLAY names this fake server
    const char *wayland;                // WAYLAND_DISPLAY, if set
    const char *says;                   // part of the one line
    const char *andThen = "";           // a later part of it
    bool brokenPipe = false;            // the first write to the display fails as below
    const char *platform = nullptr;     // QT_QPA_PLATFORM, if set
    Plugins plugins = Plugins::System;
    const char *shell = nullptr; // run by sh before the program, in its process
};

// clang-format off
const FaultCase kFaults[] = {
    {"NoDisplay",          std::nullopt, std::nullopt,       nullptr,  "no display"},
    {"EmptyDisplay",       "",           std::nullopt,       nullptr,  "no display"},
    {"NothingThere",       ":999",       std::nullopt,       nullptr,  "cannot open the display \":999\"", "nothing answers"},
    {"NotADisplayName",    "nowhere",    std::nullopt,       nullptr,  "cannot open the display \"nowhere\""},
    // Qt tries its Wayland plugin, which Debian ships apart, then X. Whether it is installed
    // ("is not installed", "could not start") is the table of start_diagnosis_test.cpp.
    {"OnlyAWaylandName",   std::nullopt, std::nullopt,       "wayland-nowhere", "the Qt platform plugin \"wayland\" "},
    // The same with the plugin folder made for the case: without the Wayland plugin, with it,
    // and with both displays named, X first, where neither answers.
    {"WaylandNotInstalled", std::nullopt, std::nullopt,      "wayland-nowhere", "the Qt platform plugin \"wayland\" is not installed", "cannot open the display", false, nullptr, Plugins::WithoutWayland},
    {"NoWaylandServer",    std::nullopt, std::nullopt,       "wayland-nowhere", "the Qt platform plugin \"wayland\" could not start", "", false, nullptr, Plugins::WithWayland},
    {"NeitherAnswers",     ":999",       std::nullopt,       "wayland-nowhere", "cannot open the display \":999\"", "nothing answers", false, nullptr, Plugins::WithWayland},
    {"SocketNotListening", std::nullopt, Fake::NotListening, nullptr,  "cannot open the display \":1", "nothing answers"},
    {"ServerHangsUp",      std::nullopt, Fake::HangsUp,      nullptr,  "cannot open the display \":1", "hung up"},
    // A server that hangs up between the client's poll and its first write: the write
    // fails with EPIPE and the kernel sends SIGPIPE, which by default kills the program
    // with no word. That moment cannot be timed from outside, so strace makes the first
    // writev fail exactly so.
    {"ServerHangsUpMidWrite", std::nullopt, Fake::Silent,   nullptr,  "cannot open the display \":1", "", true},
    {"ServerRefuses",      std::nullopt, Fake::Refuses,      nullptr,  "refused the connection", kRefusal},
    // The display failed the start and takes connections when asked afresh.
    {"ServerRecovers",     std::nullopt, Fake::Recovers,     nullptr,  "cannot open the display \":1", "it takes connections now"},
    // A platform asked for by name that cannot be had is named, whatever the display.
    {"WaylandAskedFor",    std::nullopt, Fake::Refuses,      nullptr,  "the Qt platform plugin \"wayland\" ", "", false, "wayland"},
    {"UnknownPlatform",    ":999",       std::nullopt,       nullptr,  "the Qt platform plugin \"nowhere\" is not installed", "offscreen", false, "nowhere"},
    // Too few descriptors: GLib's end by SIGTRAP with no line, or a plugin "not installed".
    {"DescriptorLimit",    ":999",       std::nullopt,       nullptr,  "too few file descriptors: the limit (ulimit -n) is 8", "", false, nullptr, Plugins::System, "ulimit -n 8"},
    // A soft limit the program may raise is raised: the display is what fails here.
    {"SoftDescriptorLimit", ":999",      std::nullopt,       nullptr,  "cannot open the display \":999\"", "nothing answers", false, nullptr, Plugins::System, "ulimit -Sn 8"},
};
// clang-format on

// Names the case in test listings, instead of its bytes.
void PrintTo(const FaultCase &c, std::ostream *os) {
    *os << c.name;
}

class StartFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StartFaults, OneClearLineAndStatusOneWithoutAnAbort) {
    const FaultCase &c = GetParam();
    TempDir dir;
    std::optional<FakeDisplay> fake;
    Environment env = c.brokenPipe ? tracedSanitizerEnvironment() : sanitizerEnvironment();
    env.insert(env.end(),
               {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + dir.sub("home"),
                "XDG_RUNTIME_DIR=" + dir.sub("runtime"), "XAUTHORITY=" + dir.path() + "/no-cookies",
                "DBUS_SESSION_BUS_ADDRESS=disabled:"});
    if (c.fake) {
        fake.emplace(*c.fake);
        env.push_back("DISPLAY=" + fake->name());
    } else if (c.display) {
        env.push_back("DISPLAY=" + *c.display);
    }
    if (c.wayland)
        env.push_back(std::string("WAYLAND_DISPLAY=") + c.wayland);
    if (c.platform)
        env.push_back(std::string("QT_QPA_PLATFORM=") + c.platform);

    std::vector<std::string> argv = {
        c.plugins == Plugins::System ? std::string(QUIZ_PROGRAM)
                                     : programWithPlugins(dir, c.plugins == Plugins::WithWayland)};
    if (c.shell)
        argv.insert(argv.begin(), {"/bin/sh", "-c", std::string(c.shell) + "; exec \"$0\""});
    if (c.brokenPipe) {
        if (!straceCanTrace())
            GTEST_SKIP() << "strace cannot trace here (ptrace is not permitted)";
        argv.insert(argv.begin(), {"strace", "-qq", "-o", "/dev/null", "-e", "trace=writev", "-e",
                                   "inject=writev:error=EPIPE:signal=SIGPIPE:when=1"});
    }
    const Ending end = run(argv, env);

    EXPECT_TRUE(end.exited() && end.exitCode() == 1) << end.describe();
    EXPECT_EQ(end.signalNumber(), 0) << end.describe(); // SIGPIPE, SIGABRT: no line, or a core
    EXPECT_EQ(end.out, "");
    ASSERT_FALSE(end.err.empty()) << end.describe();
    EXPECT_EQ(end.err.find('\n'), end.err.size() - 1) << "not exactly one line:\n" << end.err;
    EXPECT_EQ(end.err.rfind("hyperbola-quiz: ", 0), 0u) << end.err;
    const auto says = end.err.find(c.says);
    EXPECT_NE(says, std::string::npos) << end.err;
    EXPECT_NE(end.err.find(c.andThen, says), std::string::npos) << end.err;
}

INSTANTIATE_TEST_SUITE_P(Display, StartFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase> &param) {
                             return std::string(param.param.name);
                         });

// Asked for, Qt's own messages come out in full, and the one line still ends the story.
TEST(StartMessages, QtsOwnStayWhenAskedFor) {
    for (const char *ask : {"QT_DEBUG_PLUGINS=1", "QT_LOGGING_RULES=qt.qpa.plugin=true"}) {
        SCOPED_TRACE(ask);
        TempDir dir;
        Environment env = sanitizerEnvironment();
        env.insert(env.end(),
                   {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + dir.sub("home"),
                    "XDG_RUNTIME_DIR=" + dir.sub("runtime"), "DISPLAY=:999",
                    "QT_QPA_PLATFORM=nowhere", "DBUS_SESSION_BUS_ADDRESS=disabled:", ask});
        const Ending end = run({QUIZ_PROGRAM}, env);
        EXPECT_TRUE(end.exited() && end.exitCode() == 1) << end.describe();
        const auto qt = end.err.find("Could not find the Qt platform plugin \"nowhere\"");
        const auto line = end.err.rfind("\nhyperbola-quiz: the Qt platform plugin \"nowhere\"");
        EXPECT_NE(qt, std::string::npos) << end.err;
        ASSERT_NE(line, std::string::npos) << end.err;
        EXPECT_LT(qt, line);
        EXPECT_EQ(end.err.find('\n', line + 1), end.err.size() - 1) << end.err;
    }
}

} // namespace
