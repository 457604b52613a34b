// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Build-time tool: writes one theme icon, a PNG of one size or the scalable SVG, from the
// window icon's own pixels, so the installed icons cannot drift apart from the windows'.
#include "theme_icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: quiz_theme_icon SIZE|svg OUTPUT\n", stderr);
        return 2;
    }
    const QGuiApplication app(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "svg") == 0) {
        QFile file(output);
        const QByteArray svg = quiz::packaging::themeIconSvg();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(svg) != svg.size() || !file.flush()) {
            std::fprintf(stderr, "quiz_theme_icon: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    const QImage image = ok ? quiz::packaging::themeIconImage(size) : QImage();
    if (image.isNull()) {
        std::fprintf(stderr, "quiz_theme_icon: no %s x %s theme icon\n", argv[1], argv[1]);
        return 1;
    }
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "quiz_theme_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
