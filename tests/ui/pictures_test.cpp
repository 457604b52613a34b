// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include <QColor>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

using quiz::ui::graphPicture;
using quiz::ui::graphPixel;
using quiz::ui::iconImage;
using quiz::ui::kGraphHeight;
using quiz::ui::kGraphWidth;
using quiz::ui::windowIcon;

namespace {

QImage normalised(const QImage &image, QImage::Format format) {
    QImage result = image.convertToFormat(format);
    result.setDevicePixelRatio(1.0);
    return result;
}

const QImage &graph() {
    static const QImage image = normalised(graphPicture(), QImage::Format_RGB32);
    return image;
}

QRgb at(int column, int row) {
    return graph().pixel(column, row);
}

std::string describe(QRgb c) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).toStdString();
}

bool isRed(QRgb c) {
    return qRed(c) - std::max(qGreen(c), qBlue(c)) > 100;
}
bool isInk(QRgb c) {
    return qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128;
}
bool isBlack(QRgb c) {
    return qRed(c) < 30 && qGreen(c) < 30 && qBlue(c) < 30;
}
bool isWhite(QRgb c) {
    return c == qRgb(255, 255, 255);
}
// White, or white with a trace of a glyph's antialiased edge.
bool isPaper(QRgb c) {
    return qRed(c) >= 230 && qGreen(c) >= 230 && qBlue(c) >= 230;
}
bool isGridGrey(QRgb c) {
    return std::abs(qRed(c) - 205) <= 8 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}
bool isAxisDark(QRgb c) {
    return std::abs(qRed(c) - 60) <= 12 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

int gridColumn(int x) {
    return qRound(graphPixel(x, 0).x());
}
int gridRow(int y) {
    return qRound(graphPixel(0, y).y());
}

// First and last column with ink in the rectangle, or (-1, -1).
std::pair<int, int> inkColumns(int left, int top, int right, int bottom) {
    int first = -1;
    int last = -1;
    for (int column = left; column <= right; ++column) {
        for (int row = top; row <= bottom; ++row) {
            if (isInk(at(column, row))) {
                if (first < 0)
                    first = column;
                last = column;
            }
        }
    }
    return {first, last};
}

template <typename Pred>
int countIn(int left, int top, int right, int bottom, Pred pred) {
    int n = 0;
    for (int row = std::max(top, 0); row <= std::min(bottom, kGraphHeight - 1); ++row)
        for (int column = std::max(left, 0); column <= std::min(right, kGraphWidth - 1); ++column)
            n += pred(at(column, row)) ? 1 : 0;
    return n;
}

// --- graph: size, mapping, caching ---

TEST(GraphPicture, IsA360By359OpaqueImageAtRatioOne) {
    const QImage &image = graphPicture();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(360, 359));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 1.0);
}

TEST(GraphPicture, IsDrawnOnceAndShared) {
    const QImage &first = graphPicture();
    const QImage &second = graphPicture();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
}

TEST(GraphPixel, PictureSpansMinusEightToEightAndAboutMinusSixToTen) {
    struct Case {
        double x, y, column, row;
    };
    const Case cases[] = {
        {0, 0, 179.1, 220.7},                     // origin
        {-2, -1, 134.1, 243.23},                  // the pixel the curve must hit
        {-8, 220.7 / 22.53, -0.9, 0},             // top-left corner
        {8, -138.3 / 22.53, 359.1, kGraphHeight}, // bottom-right corner
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " y=" << c.y);
        const QPointF p = graphPixel(c.x, c.y);
        EXPECT_NEAR(p.x(), c.column, 1e-9);
        EXPECT_NEAR(p.y(), c.row, 1e-9);
    }
}

// --- curve ---

TEST(GraphCurve, PointMinusTwoMinusOneIsClearlyRed) {
    const QRgb c = at(134, 243);
    EXPECT_GE(qRed(c), 230) << describe(c);
    EXPECT_LE(qGreen(c), 60) << describe(c);
    EXPECT_LE(qBlue(c), 60) << describe(c);
}

TEST(GraphCurve, PassesThroughPointsOfBothBranchesIncludingOverLabels) {
    struct Case {
        double x;
        const char *where;
    };
    const Case cases[] = {
        {1, "(1, 2)"},
        {2, "(2, 1)"},
        {-1, "(-1, -2)"},
        {-2, "(-2, -1)"},
        {4, "(4, 0.5)"},
        {0.25, "over label 8"},
        {2.0 / 9, "over label 9"},
        {-7, "over label -7"},
        {-4, "over label -4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const QPointF p = graphPixel(c.x, 2.0 / c.x);
        const int column = static_cast<int>(std::floor(p.x()));
        const int row = static_cast<int>(std::floor(p.y()));
        EXPECT_GE(countIn(column - 1, row - 1, column + 1, row + 1, isRed), 1)
            << "no red within 1 px of column " << column << ", row " << row;
    }
}

TEST(GraphCurve, FollowsTheHyperbolaAcrossThePicture) {
    // Along each column where the curve is flatter than 45 degrees, and along each row where
    // it is steeper, the red line is within a pixel of the true curve.
    int checked = 0;
    for (int column = 0; column < kGraphWidth; ++column) {
        const double x = (column + 0.5 - graphPixel(0, 0).x()) / 22.5;
        if (std::abs(x) < std::sqrt(2.0 * 22.53 / 22.5))
            continue; // steep here
        const int row = static_cast<int>(std::floor(graphPixel(x, 2.0 / x).y()));
        if (row < 1 || row >= kGraphHeight - 1)
            continue;
        ++checked;
        EXPECT_GE(countIn(column, row - 1, column, row + 1, isRed), 1)
            << "column " << column << ", row " << row;
    }
    for (int row = 0; row < kGraphHeight; ++row) {
        const double y = (graphPixel(0, 0).y() - (row + 0.5)) / 22.53;
        if (std::abs(y) < std::sqrt(2.0 * 22.5 / 22.53))
            continue; // flat here
        const int column = static_cast<int>(std::floor(graphPixel(2.0 / y, y).x()));
        ++checked;
        EXPECT_GE(countIn(column - 1, row, column + 1, row, isRed), 1)
            << "column " << column << ", row " << row;
    }
    EXPECT_GT(checked, 500);
}

TEST(GraphCurve, LeavesThroughTheFourEdgesWhereTheBranchesCrossThem) {
    struct Case {
        const char *edge;
        bool alongRow; // the edge is a row (top, bottom) or a column (left, right)
        int fixed;
        int expected;
    };
    const Case cases[] = {
        {"top", true, 0, 184},
        {"bottom", true, kGraphHeight - 1, 172},
        {"left", false, 0, 227},
        {"right", false, kGraphWidth - 1, 215},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edge);
        const int length = c.alongRow ? kGraphWidth : kGraphHeight;
        int first = -1;
        int last = -1;
        for (int i = 0; i < length; ++i) {
            const QRgb px = c.alongRow ? at(i, c.fixed) : at(c.fixed, i);
            if (isRed(px)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        ASSERT_GE(first, 0) << "no red on this edge";
        EXPECT_NEAR(first, c.expected, 2);
        EXPECT_NEAR(last, c.expected, 2);
    }
}

TEST(GraphCurve, BranchesAreNotJoinedAcrossTheYAxis) {
    // Between y = -5.3 and 5.3 the branches stay at least 8 px away from the y axis.
    EXPECT_EQ(countIn(172, 100, 186, 340, isRed), 0);
}

TEST(GraphCurve, IsTheOnlyRedAndStaysThin) {
    // A 1-pixel curve across the picture: roughly 2 x 400 px of red, far from a filled area.
    const int red = countIn(0, 0, kGraphWidth - 1, kGraphHeight - 1, isRed);
    EXPECT_GT(red, 500);
    EXPECT_LT(red, 1500);
    // Right of x = 4 the upper branch is nearly flat: one or two red pixels per column.
    for (int column = gridColumn(4); column < kGraphWidth; column += 7) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        const int n = countIn(column, 0, column, kGraphHeight - 1, isRed);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 2);
    }
}

// --- grid and axes ---

TEST(GraphGrid, UnitLinesAreOnePixelLightGreyAtRoundedPositions) {
    // Row 100 and column 300 lie between grid lines, away from labels and the curve.
    for (int x = -7; x <= 7; ++x) {
        if (x == 0)
            continue;
        SCOPED_TRACE(testing::Message() << "x = " << x);
        const int column = gridColumn(x);
        EXPECT_TRUE(isGridGrey(at(column, 100))) << describe(at(column, 100));
        EXPECT_TRUE(isGridGrey(at(column, 0))) << "reaches the top edge";
        EXPECT_TRUE(isWhite(at(column - 1, 100)));
        EXPECT_TRUE(isWhite(at(column + 1, 100)));
    }
    for (int y = -6; y <= 9; ++y) {
        if (y == 0)
            continue;
        SCOPED_TRACE(testing::Message() << "y = " << y);
        const int row = gridRow(y);
        EXPECT_TRUE(isGridGrey(at(300, row))) << describe(at(300, row));
        EXPECT_TRUE(isGridGrey(at(kGraphWidth - 1, row))) << "reaches the right edge";
        EXPECT_TRUE(isWhite(at(300, row - 1)));
        EXPECT_TRUE(isWhite(at(300, row + 1)));
    }
    // No line for x = 8 or y = 10 or beyond: the edge columns and rows are white there.
    EXPECT_TRUE(isWhite(at(kGraphWidth - 1, 100)));
    EXPECT_TRUE(isWhite(at(300, 0)));
}

TEST(GraphAxes, AxesAreDarkWithTicksAtWholeNumbers) {
    const int axisColumn = gridColumn(0);
    const int axisRow = gridRow(0);
    ASSERT_EQ(axisColumn, 179);
    ASSERT_EQ(axisRow, 221);
    for (const int row : {60, 300, kGraphHeight - 1})
        EXPECT_TRUE(isAxisDark(at(axisColumn, row))) << "row " << row;
    for (const int column : {0, 100, 300})
        EXPECT_TRUE(isAxisDark(at(column, axisRow))) << "column " << column;

    for (const int x : {-7, -3, 1, 6}) {
        SCOPED_TRACE(testing::Message() << "tick x = " << x);
        const int column = gridColumn(x);
        EXPECT_TRUE(isAxisDark(at(column, axisRow - 1)));
        EXPECT_TRUE(isAxisDark(at(column, axisRow + 1)));
        EXPECT_TRUE(isGridGrey(at(column, axisRow - 3)));
    }
    for (const int y : {-5, -1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << "tick y = " << y);
        const int row = gridRow(y);
        EXPECT_TRUE(isAxisDark(at(axisColumn - 1, row)));
        EXPECT_TRUE(isAxisDark(at(axisColumn + 1, row)));
        EXPECT_TRUE(isGridGrey(at(axisColumn - 3, row)));
    }
}

TEST(GraphAxes, ArrowheadsAreSolidBlackAtThePositiveEnds) {
    // x arrowhead: base at column 348, tip at 357 or 358, about 6 px wide.
    EXPECT_TRUE(isBlack(at(348, 219)));
    EXPECT_TRUE(isBlack(at(348, 223)));
    EXPECT_TRUE(isBlack(at(355, 221)));
    EXPECT_FALSE(isBlack(at(346, 219))) << "starts at column 348";
    EXPECT_FALSE(isBlack(at(348, 216)));
    EXPECT_FALSE(isBlack(at(348, 226)));
    // y arrowhead: base at row 7, the tip cut by the top edge.
    EXPECT_TRUE(isBlack(at(177, 7)));
    EXPECT_TRUE(isBlack(at(181, 7)));
    EXPECT_TRUE(isBlack(at(179, 0)));
    EXPECT_FALSE(isBlack(at(179, 9))) << "ends at row 7";
    EXPECT_FALSE(isBlack(at(174, 7)));
    EXPECT_FALSE(isBlack(at(184, 7)));
}

// --- labels ---

TEST(GraphLabels, XAxisNumbersSitOnRows225To231CentredUnderTheirTicks) {
    for (int x = -8; x <= 7; ++x) {
        SCOPED_TRACE(testing::Message() << "label " << x);
        const int centre = gridColumn(x);
        const int half = 6; // wider than half a label, narrower than a grid cell
        EXPECT_GE(countIn(centre - half, 225, centre + half, 231, isInk), 3);
        // Above and below the digit rows, on both sides of the tick (the 0's tick is the y axis).
        for (const auto &[left, right] :
             {std::pair(centre - half, centre - 1), std::pair(centre + 1, centre + half)}) {
            EXPECT_EQ(countIn(left, 223, right, 224, isInk), 0) << "above";
            EXPECT_EQ(countIn(left, 232, right, 236, isInk), 0) << "below";
        }
        // The curve covers parts of -7..-4 and the left edge cuts -8.
        if (x >= -3) {
            const auto [left, right] = inkColumns(centre - half, 225, centre + half, 231);
            EXPECT_NEAR((left + right) / 2.0, centre, 1.5)
                << "ink on columns " << left << ".." << right;
        }
    }
}

TEST(GraphLabels, YAxisNumbersStartAtColumn182OnTheirGridLines) {
    for (int y = -6; y <= 9; ++y) {
        if (y == 0)
            continue;
        SCOPED_TRACE(testing::Message() << "label " << y);
        const int row = gridRow(y);
        EXPECT_GE(countIn(182, row - 3, 192, row + 3, isInk), 3);
        EXPECT_GE(countIn(182, row - 3, 183, row + 3, isInk), 1) << "starts at column 182";
        EXPECT_EQ(countIn(181, row - 4, 181, row + 4, isInk), 0) << "nothing left of 182";
        EXPECT_EQ(countIn(182, row - 7, 192, row - 4, isInk), 0) << "above";
        EXPECT_EQ(countIn(182, row + 4, 192, row + 7, isInk), 0) << "below";
    }
    // The 0 is written once, under the origin: nothing beside the axis at y = 0.
    EXPECT_EQ(countIn(182, gridRow(0) - 4, 192, gridRow(0) - 1, isInk), 0);
}

TEST(GraphLabels, BoxesHideTheGridAndAxisBehindTheNumbers) {
    // Rows 224 and 232 frame the digits: the box is there, the grid line is not.
    for (const int x : {-7, -3, 2, 5}) {
        SCOPED_TRACE(testing::Message() << "label " << x);
        EXPECT_TRUE(isPaper(at(gridColumn(x), 224))) << describe(at(gridColumn(x), 224));
        EXPECT_TRUE(isPaper(at(gridColumn(x), 232))) << describe(at(gridColumn(x), 232));
        EXPECT_TRUE(isGridGrey(at(gridColumn(x), 240)));
    }
    // The 0's box covers the y axis.
    EXPECT_TRUE(isPaper(at(gridColumn(0), 224)));
    EXPECT_TRUE(isPaper(at(gridColumn(0), 232)));
    EXPECT_TRUE(isAxisDark(at(gridColumn(0), 240)));
    // y labels: column 181, just left of the digits, is box, not grid line.
    for (const int y : {-2, 4}) {
        SCOPED_TRACE(testing::Message() << "label " << y);
        EXPECT_TRUE(isPaper(at(181, gridRow(y)))) << describe(at(181, gridRow(y)));
        EXPECT_TRUE(isGridGrey(at(195, gridRow(y))));
    }
}

TEST(GraphLabels, EdgeLabelsAreCutAndAxisNamesArePlaced) {
    // "-8" centred on column -1: only part of it shows at the left edge.
    EXPECT_GE(countIn(0, 225, 3, 231, isInk), 3);
    // "-6" on rows 353..359: cut by the bottom edge.
    EXPECT_GE(countIn(182, 353, 192, kGraphHeight - 1, isInk), 3);
    // Axis names.
    EXPECT_GE(countIn(353, 229, 357, 234, isInk), 5) << "x";
    EXPECT_EQ(countIn(340, 225, 352, 240, isInk), 0) << "x stands alone";
    EXPECT_GE(countIn(166, 4, 171, 12, isInk), 5) << "y";
    EXPECT_EQ(countIn(155, 0, 165, 20, isInk), 0) << "y stands alone";
}

// --- icon ---

TEST(IconImage, EverySizeIsPixelArtOnATransparentBackground) {
    for (const int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const QImage raw = iconImage(size);
        ASSERT_FALSE(raw.isNull());
        EXPECT_EQ(raw.format(), QImage::Format_ARGB32);
        const QImage image = normalised(raw, QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));

        QSet<QRgb> colours;
        int opaque = 0;
        int red = 0;
        int green = 0;
        int black = 0;
        int white = 0;
        bool crisp = true;
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                const QRgb c = image.pixel(column, row);
                colours.insert(c);
                crisp = crisp && (qAlpha(c) == 0 || qAlpha(c) == 255);
                if (qAlpha(c) != 255)
                    continue;
                ++opaque;
                red += qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80 ? 1 : 0;
                green += qGreen(c) > 120 && qRed(c) < 100 && qBlue(c) < 120 ? 1 : 0;
                black += c == qRgb(0, 0, 0) ? 1 : 0;
                white += c == qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        EXPECT_LE(colours.size(), 16);
        EXPECT_TRUE(crisp) << "only fully opaque or fully transparent pixels";
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        // Mostly drawn, but with air around: neither empty nor a filled square.
        EXPECT_GT(opaque, size * size / 3);
        EXPECT_LT(opaque, size * size * 9 / 10);
        EXPECT_GE(red, size / 8) << "red square";
        EXPECT_GE(green, size / 4) << "green spark";
        EXPECT_GE(black, size * 2) << "outlines";
        EXPECT_GE(white, size * size / 8) << "sheet";
    }
}

TEST(IconImage, OtherSizesAreNull) {
    for (const int size : {0, 24, 128})
        EXPECT_TRUE(iconImage(size).isNull()) << size;
}

TEST(IconSet, WindowIconHoldsExactlyTheDesignedSizes) {
    const QIcon &icon = windowIcon();
    EXPECT_EQ(&icon, &windowIcon()) << "shared by the windows";
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    EXPECT_TRUE(sizes.contains(QSize(64, 64)));
    for (const int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const QImage fromIcon =
            normalised(icon.pixmap(QSize(size, size), 1.0).toImage(), QImage::Format_ARGB32);
        EXPECT_EQ(fromIcon, normalised(iconImage(size), QImage::Format_ARGB32))
            << "the icon serves the hand-drawn pixels, not a rescaled other size";
    }
}

} // namespace
