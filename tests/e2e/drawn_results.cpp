// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints, as a binary PPM, the results window as the window draws itself with the score
// given on the command line: what the end-to-end test expects the program to show when the
// student got that many right. Run on the same X server as the program, so fonts and their
// rendering settings are the same.
#include "forms/forms_theme.h"
#include "windows/results_window.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: drawn_results SCORE\n", stderr);
        return 2;
    }
    const std::string score = argv[1];
    quiz::ui::declineDesktopSettings();
    char name[] = "hyperbola-quiz";
    char *qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    quiz::ui::initPlatform(app);
    quiz::ui::FrmResults results;
    results.setScoreCaption(score);
    const QImage image = results.grab().toImage().convertToFormat(QImage::Format_RGB888);
    std::printf("P6\n%d %d\n255\n", image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::fwrite(image.constScanLine(y), 3, static_cast<std::size_t>(image.width()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
