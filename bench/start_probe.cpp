// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// hyperbola-quiz as it starts, through the same start function as `main`, quitting once the
// welcome window's first frame is on the X server. The program itself takes no command line,
// so this is how its start is timed from the inside.
#include "first_frame.h"

#include "start.h"
#include "windows/program.h"

#include <memory>

int main() {
    std::unique_ptr<bench::FirstFrameWatch> watch;
    return quiz::app::startProgram([&watch](quiz::ui::Program &program) {
        auto &welcome = program.frmWelcome();
        // Asked once the frame is out: by then nothing but the welcome window may exist.
        auto lazy = [&program] {
            return QStringLiteral(" test_window %1 results_window %2")
                .arg(program.frmTest.exists() ? 1 : 0)
                .arg(program.frmResults.exists() ? 1 : 0);
        };
        // (4, 100) lies on the bare background, left of the rules.
        watch = std::make_unique<bench::FirstFrameWatch>(welcome, QPoint(4, 100),
                                                         welcome.background(), lazy);
    });
}
