// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How GoogleTest prints Qt values in a failure, so it says what differed: strings as text,
// colours as RGB, rectangles as position and size, images by size and format. Two images
// compared with EXPECT_SAME_IMAGE also name their first differing pixel. The test targets
// include this header in every source, as GoogleTest needs for its printers.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QColor &c, std::ostream *os) {
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
    if (c.alpha() != 255)
        *os << " alpha " << c.alpha();
}

inline void PrintTo(const QRect &r, std::ostream *os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

inline void PrintTo(const QSize &s, std::ostream *os) {
    *os << s.width() << "x" << s.height();
}

inline void PrintTo(const QPoint &p, std::ostream *os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

inline void PrintTo(const QImage &img, std::ostream *os) {
    if (img.isNull()) {
        *os << "null image";
        return;
    }
    *os << img.width() << "x" << img.height() << " image, format " << int(img.format())
        << ", ratio " << img.devicePixelRatio();
}

// For EXPECT_PRED_FORMAT2: equal size, format and pixels, or where they first differ.
inline testing::AssertionResult sameImage(const char *aExpr, const char *bExpr, const QImage &a,
                                          const QImage &b) {
    if (a == b)
        return testing::AssertionSuccess();
    testing::AssertionResult fail = testing::AssertionFailure();
    fail << aExpr << " and " << bExpr << " differ: " << testing::PrintToString(a) << " against "
         << testing::PrintToString(b);
    if (a.size() != b.size() || a.format() != b.format())
        return fail;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return fail << "; first at " << testing::PrintToString(QPoint(x, y)) << ": "
                            << testing::PrintToString(a.pixelColor(x, y)) << " against "
                            << testing::PrintToString(b.pixelColor(x, y));
    return fail;
}

#define EXPECT_SAME_IMAGE(a, b) EXPECT_PRED_FORMAT2(sameImage, a, b)
