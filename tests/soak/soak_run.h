// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One whole program run played with random user events, checked after every step.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quiz::soak {

// A broken invariant; what() says which, and in what state.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RunResult {
    long events = 0;          // user events played
    int advances = 0;         // presses of the advance button that judged a question
    bool sawResults = false;  // the results window came on screen
    bool endedByExit = false; // ended by the Exit button rather than a close request
};

// Builds a fresh program, starts it and plays random events drawn from `seed` until the
// program ends. After `eventCap` events the next one is a close request, so every run ends.
// Each event is appended to `log` before it is played. Throws Failure.
RunResult playRun(std::uint64_t seed, long eventCap, std::vector<std::string> &log);

} // namespace quiz::soak
