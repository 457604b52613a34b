// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// While Qt starts, what it and the libraries say is held back: a failed start is to say one
// line (see start_diagnosis.h) and exit with status 1 rather than abort; after a good start
// everything held is passed on unchanged. Nothing is held when the user asked Qt to talk
// (QT_DEBUG_PLUGINS, QT_LOGGING_RULES).

namespace quiz::app {

class HeldStartOutput {
public:
    HeldStartOutput();
    ~HeldStartOutput();
    HeldStartOutput(const HeldStartOutput &) = delete;
    HeldStartOutput &operator=(const HeldStartOutput &) = delete;

    // Qt has started: stderr and Qt's messages go their usual way again, and what was held
    // is passed on.
    void passOn();
};

} // namespace quiz::app
