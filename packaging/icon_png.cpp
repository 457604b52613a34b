// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Build-time tool: writes one size of the window icon as a PNG for the hicolor theme, so the
// installed icons are the very pixels the windows show.
#include "pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: quiz_icon_png SIZE OUTPUT.png\n", stderr);
        return 2;
    }
    const QGuiApplication app(argc, argv);
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    const QImage image = ok ? quiz::ui::iconImage(size) : QImage();
    if (image.isNull() || image.width() != size || image.height() != size) {
        std::fprintf(stderr, "quiz_icon_png: the window icon has no %s x %s design\n", argv[1],
                     argv[1]);
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "quiz_icon_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
