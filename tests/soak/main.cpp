// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The soak: whole program runs with random user events on the offscreen platform, until
// both the runs and the events asked for have been played. A failure prints the seed, the
// run and its events, and the command that plays that run again.
#include "soak_run.h"

#include "forms/forms_theme.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::uint64_t seed = 0;
    long runs = 1000;
    long events = 100000;
    long cap = 2000; // events in one run before it is closed
    std::optional<long> only;
    bool verbose = false;
};

[[noreturn]] void usage(const char *self) {
    std::fprintf(stderr,
                 "usage: %s [--seed N] [--runs N] [--events N] [--cap N] [--run R] [--verbose]\n"
                 "  plays runs until at least --runs runs and --events events are done;\n"
                 "  --run R plays run R of the seed alone, printing its events;\n"
                 "  more options may come in the environment variable QUIZ_SOAK\n",
                 self);
    std::exit(2);
}

// The command line, then QUIZ_SOAK: options from the environment come last and win, so
// the test suite's short soak becomes the full one without another test.
Options parse(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const char *extra = std::getenv("QUIZ_SOAK")) {
        std::istringstream words(extra);
        for (std::string w; words >> w;)
            args.push_back(w);
    }
    Options o;
    o.seed = std::random_device{}();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size())
                usage(argv[0]);
            return args[++i];
        };
        if (a == "--seed")
            o.seed = std::stoull(value());
        else if (a == "--runs")
            o.runs = std::stol(value());
        else if (a == "--events")
            o.events = std::stol(value());
        else if (a == "--cap")
            o.cap = std::stol(value());
        else if (a == "--run")
            o.only = std::stol(value());
        else if (a == "--verbose")
            o.verbose = true;
        else
            usage(argv[0]);
    }
    return o;
}

// Each run draws from its own seed, so one run can be played again alone.
std::uint64_t runSeed(std::uint64_t seed, long run) {
    std::uint64_t z = seed + std::uint64_t(run + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void printLog(const std::vector<std::string> &log) {
    for (const std::string &line : log)
        std::fprintf(stderr, "    %s\n", line.c_str());
}

} // namespace

int main(int argc, char **argv) {
    // Offscreen, on a desktop-sized screen, so every window lies wholly on it.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUIZ_SOAK_SCREEN);
    quiz::ui::declineDesktopSettings(); // as the program starts
    QApplication app(argc, argv);
    quiz::ui::initPlatform(app);
    const Options o = parse(argc, argv);

    const auto t0 = std::chrono::steady_clock::now();
    long runs = 0, events = 0, advances = 0, results = 0, exits = 0;
    for (long run = o.only.value_or(0);; ++run) {
        if (o.only ? run != *o.only : runs >= o.runs && events >= o.events)
            break;
        std::vector<std::string> log;
        try {
            const quiz::soak::RunResult r = quiz::soak::playRun(runSeed(o.seed, run), o.cap, log);
            ++runs;
            events += r.events;
            advances += r.advances;
            results += r.sawResults;
            exits += r.endedByExit;
            if (o.verbose) {
                std::fprintf(stderr, "run %ld: %ld events%s\n", run, r.events,
                             r.endedByExit ? ", ended by Exit" : ", closed");
                printLog(log);
            }
        } catch (const std::exception &e) {
            std::fprintf(stderr,
                         "soak: FAILED in run %ld of seed %llu, after event %zu: %s\n"
                         "  play it again: %s --seed %llu --run %ld --cap %ld\n"
                         "  its events:\n",
                         run, static_cast<unsigned long long>(o.seed), log.size(), e.what(),
                         argv[0], static_cast<unsigned long long>(o.seed), run, o.cap);
            printLog(log);
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("soak: seed %llu: %ld runs, %ld events in %.1f s; %ld advances, %ld runs "
                "reached the results, %ld ended by Exit, the rest closed through the frame\n",
                static_cast<unsigned long long>(o.seed), runs, events, seconds, advances, results,
                exits);
    return 0;
}
