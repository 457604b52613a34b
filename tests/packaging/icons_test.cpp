// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The theme icons a desktop finds after installation: one file per size folder, each the
// window icon's own pixels at that size, with its transparency kept; at 128 px and in the
// scalable SVG the 64 px design with every pixel a square, so each is the same picture.
#include "pictures/pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kThemeDir = QStringLiteral(QUIZ_STAGE_DIR "/usr/share/icons/hicolor");
const QString kIconFile = QStringLiteral(QUIZ_APP_ID ".png");
const QString kSvgFile = QStringLiteral(QUIZ_APP_ID ".svg");

// The design an icon of this size shows: its own drawing, or the largest one with each pixel
// blown up into a square.
QImage expectedDesign(int size) {
    QImage drawn = quiz::ui::iconImage(size);
    if (!drawn.isNull())
        return drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage largest = quiz::ui::iconImage(64).convertToFormat(QImage::Format_ARGB32);
    if (size % 64 != 0)
        return {};
    const int k = size / 64;
    QImage blown(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            blown.setPixel(x, y, largest.pixel(x / k, y / k));
    return blown;
}

TEST(InstalledIcons, EachIsTheWindowIconAtTheSizeItsFolderNames) {
    const QRegularExpression sizeFolder(QStringLiteral("^(\\d+)x(\\d+)/apps$"));
    QSet<int> sizes;
    QDirIterator it(kThemeDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kThemeDir).relativeFilePath(path);
        SCOPED_TRACE(relative.toStdString());
        const QString folder = relative.section(QLatin1Char('/'), 0, -2);
        if (folder == QLatin1String("scalable/apps")) {
            EXPECT_EQ(it.fileName(), kSvgFile);
            continue;
        }
        const QRegularExpressionMatch m = sizeFolder.match(folder);
        ASSERT_TRUE(m.hasMatch()) << "not in a WxH/apps or scalable/apps folder";
        EXPECT_EQ(it.fileName(), kIconFile);
        const int width = m.captured(1).toInt();
        const int height = m.captured(2).toInt();

        QImage image(path, "PNG");
        ASSERT_FALSE(image.isNull()) << "not a PNG";
        ASSERT_EQ(image.size(), QSize(width, height));
        EXPECT_TRUE(image.hasAlphaChannel());
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (const QPoint corner : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1),
                                    QPoint(width - 1, height - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0)
                << "corner " << corner.x() << "," << corner.y() << " is not transparent";
        EXPECT_EQ(image, expectedDesign(width)) << "not the window icon's pixels, each a square";
        sizes.insert(width);
    }
    // 128 px for a launcher's grid (GNOME's shows icons at 96 px and more).
    EXPECT_EQ(sizes, (QSet<int>{16, 32, 48, 64, 128}))
        << "the sizes desktops and software catalogues look for";
}

// Squares of whole pixels painted in their fill colour: the picture the SVG shows at 1:1.
TEST(InstalledIcons, TheScalableOneIsThe64PixelDesignInSquares) {
    QFile file(kThemeDir + QStringLiteral("/scalable/apps/") + kSvgFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    QImage painted(64, 64, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    std::vector<QString> fills;
    int rects = 0;
    bool crisp = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            fills.pop_back();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            EXPECT_EQ(a.value(QLatin1String("viewBox")), QLatin1String("0 0 64 64"));
            crisp = a.value(QLatin1String("shape-rendering")) == QLatin1String("crispEdges");
        } else if (xml.name() == QLatin1String("g")) {
            fills.push_back(a.value(QLatin1String("fill")).toString());
        } else if (xml.name() == QLatin1String("rect")) {
            ASSERT_FALSE(fills.empty()) << "a square outside a coloured group";
            const QColor colour(fills.back());
            ASSERT_TRUE(colour.isValid()) << fills.back().toStdString();
            bool ok[4] = {};
            const QRect r(a.value(QLatin1String("x")).toInt(&ok[0]),
                          a.value(QLatin1String("y")).toInt(&ok[1]),
                          a.value(QLatin1String("width")).toInt(&ok[2]),
                          a.value(QLatin1String("height")).toInt(&ok[3]));
            ASSERT_TRUE(ok[0] && ok[1] && ok[2] && ok[3]) << "not whole pixels, rect " << rects;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    ASSERT_TRUE(painted.rect().contains(x, y));
                    EXPECT_EQ(qAlpha(painted.pixel(x, y)), 0) << "painted twice: " << x << "," << y;
                    painted.setPixel(x, y, colour.rgba());
                }
            ++rects;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(crisp) << "antialiased edges would blur the squares into each other";
    EXPECT_EQ(painted, expectedDesign(64));
}

} // namespace
