// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/program.h"

namespace quiz::ui {

Program::Program()
    : frmWelcome([this] {
        return std::make_unique<FrmWelcome>([this] {
            frmTest().showForm(); // creates it, and so puts question 1 up
            frmWelcome().hideForm();
        });
    })
    , frmTest([this] { return std::make_unique<FrmTest>(lazyResults_); })
    , frmResults([] { return std::make_unique<FrmResults>(); }) {}

void Program::start() {
    frmWelcome().showForm();
}

} // namespace quiz::ui
