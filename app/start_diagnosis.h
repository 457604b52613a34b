// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Why the program could not start, said in one line: from what Qt said, what the libraries
// wrote to stderr meanwhile, and what the display server says when asked afresh.

#include <functional>
#include <optional>
#include <string>

namespace quiz::app {

// What the display server named by `display` says to a new connection (see askDisplay).
using AskDisplay = std::function<std::string(const char *display)>;

// Runs of white space and control characters become one space, so a reason fits the line.
std::string oneLine(const std::string &text);

// The one line that says why the start failed: a platform plugin that is missing (Qt tries
// the next one on its list, so X may have failed after it), one that would not start, or X.
// `qtSaid`: Qt's messages, the fatal one last; `held`: what the libraries wrote, on one line;
// `display`: DISPLAY, or null; `ask` is asked only when X failed.
std::string whyNoStart(const std::string &qtSaid, const std::string &held, const char *display,
                       const AskDisplay &ask);

// The program's line for a message in which Qt says, while the program runs, that the
// connection to the display is gone (Qt ends the program right after it); none for any other.
std::optional<std::string> lostDisplay(const std::string &qtSaid);

// What an X server at a local display says to a client that opens a connection: nothing
// listening, a hang-up, a refusal with its reason, silence, or a welcome (the failure was
// elsewhere). Empty for a display over the network. It talks to the server.
std::string askDisplay(const char *display);

} // namespace quiz::app
