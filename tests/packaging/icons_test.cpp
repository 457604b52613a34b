// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The theme icons a desktop finds after installation: one file per size folder, each the
// window icon's own pixels at that size, with its transparency kept.
#include "pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kThemeDir = QStringLiteral(QUIZ_STAGE_DIR "/usr/share/icons/hicolor");
const QString kIconFile = QStringLiteral(QUIZ_APP_ID ".png");

TEST(InstalledIcons, EachIsTheWindowIconAtTheSizeItsFolderNames) {
    const QRegularExpression sizeFolder(QStringLiteral("^(\\d+)x(\\d+)/apps$"));
    QSet<int> sizes;
    QDirIterator it(kThemeDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kThemeDir).relativeFilePath(path);
        SCOPED_TRACE(relative.toStdString());
        const QString folder = relative.section(QLatin1Char('/'), 0, -2);
        const QRegularExpressionMatch m = sizeFolder.match(folder);
        ASSERT_TRUE(m.hasMatch()) << "not in a WxH/apps folder";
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
        const QImage design = quiz::ui::iconImage(width).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image, design) << "not the window icon's pixels";
        sizes.insert(width);
    }
    EXPECT_EQ(sizes, (QSet<int>{16, 32, 48, 64}))
        << "the sizes desktops and software catalogues look for";
}

} // namespace
