// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/pictures.h"

#include "forms/forms_theme.h"

#include <QColor>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using quiz::ui::contrastRatio;
using quiz::ui::drawGraphPicture;
using quiz::ui::graphPicture;
using quiz::ui::graphPixel;
using quiz::ui::iconImage;
using quiz::ui::kGraphHeight;
using quiz::ui::kGraphWidth;
using quiz::ui::windowIcon;
using namespace quiz::ui::graph;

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

// A window keeps the picture it was handed while another, on a screen of another ratio, asks
// for its own.
TEST(GraphPicture, APictureHandedOutStaysAsItWasWhileOtherRatiosAreDrawn) {
    const QImage &atOne = graphPicture(1.0);
    const QImage kept = atOne.copy();
    const QImage &atTwo = graphPicture(2.0);
    graphPicture(1.5);
    graphPicture(1.25);
    EXPECT_EQ(atTwo.size(), QSize(720, 718));
    EXPECT_DOUBLE_EQ(atTwo.devicePixelRatio(), 2.0);
    EXPECT_SAME_IMAGE(atOne, kept);
    EXPECT_SAME_IMAGE(graphPicture(1.0), kept);
    EXPECT_SAME_IMAGE(graphPicture(2.0), atTwo.copy());
}

// The design's scale: the origin at column 179.1 and row 220.7, 22.5 columns and 22.53 rows
// to a unit. The ticks of whole numbers stand on the pixels that puts them on, 1 px either side
// of the axis (rows 220 and 222, columns 178 and 180).
TEST(GraphAxes, TicksStandWhereTheDesignsScalePutsThem) {
    const struct {
        int x;
        int column;
    } xTicks[] = {{-7, 22}, {-3, 112}, {1, 202}, {6, 314}};
    for (const auto &t : xTicks) {
        SCOPED_TRACE(testing::Message() << "tick x = " << t.x);
        EXPECT_TRUE(isAxisDark(at(t.column, 220)));
        EXPECT_TRUE(isAxisDark(at(t.column, 222)));
    }
    const struct {
        int y;
        int row;
    } yTicks[] = {{-5, 333}, {-1, 243}, {3, 153}, {8, 40}};
    for (const auto &t : yTicks) {
        SCOPED_TRACE(testing::Message() << "tick y = " << t.y);
        EXPECT_TRUE(isAxisDark(at(178, t.row)));
        EXPECT_TRUE(isAxisDark(at(180, t.row)));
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
        const double x = (column + 0.5 - kOriginColumn) / kColumnsPerUnit;
        if (std::abs(x) < std::sqrt(2.0 * kRowsPerUnit / kColumnsPerUnit))
            continue; // steep here
        const int row = static_cast<int>(std::floor(graphPixel(x, 2.0 / x).y()));
        if (row < 1 || row >= kGraphHeight - 1)
            continue;
        ++checked;
        EXPECT_GE(countIn(column, row - 1, column, row + 1, isRed), 1)
            << "column " << column << ", row " << row;
    }
    for (int row = 0; row < kGraphHeight; ++row) {
        const double y = (kOriginRow - (row + 0.5)) / kRowsPerUnit;
        if (std::abs(y) < std::sqrt(2.0 * kColumnsPerUnit / kRowsPerUnit))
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
    for (int x = kGridMinX; x <= kGridMaxX; ++x) {
        if (x == 0)
            continue;
        SCOPED_TRACE(testing::Message() << "x = " << x);
        const int column = gridColumn(x);
        EXPECT_TRUE(isGridGrey(at(column, 100))) << describe(at(column, 100));
        EXPECT_TRUE(isGridGrey(at(column, 0))) << "reaches the top edge";
        EXPECT_TRUE(isWhite(at(column - 1, 100)));
        EXPECT_TRUE(isWhite(at(column + 1, 100)));
    }
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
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
    // x arrowhead on row 221: base at column 348, tip at 357 or 358, about 6 px wide.
    const int axisRow = 221;
    const int axisColumn = 179;
    EXPECT_TRUE(isBlack(at(348, axisRow - 2)));
    EXPECT_TRUE(isBlack(at(348, axisRow + 2)));
    EXPECT_TRUE(isBlack(at(355, axisRow)));
    EXPECT_FALSE(isBlack(at(346, axisRow - 2))) << "starts at its base";
    EXPECT_FALSE(isBlack(at(348, axisRow - 5)));
    EXPECT_FALSE(isBlack(at(348, axisRow + 5)));
    EXPECT_FALSE(isBlack(at(358, axisRow - 1))) << "the tip narrows";
    // y arrowhead on column 179: base at row 7, the tip cut by the top edge.
    EXPECT_TRUE(isBlack(at(axisColumn - 2, 7)));
    EXPECT_TRUE(isBlack(at(axisColumn + 2, 7)));
    EXPECT_TRUE(isBlack(at(axisColumn, 0)));
    EXPECT_FALSE(isBlack(at(axisColumn, 9))) << "ends at its base";
    EXPECT_FALSE(isBlack(at(axisColumn - 5, 7)));
    EXPECT_FALSE(isBlack(at(axisColumn + 5, 7)));
}

// --- labels ---

TEST(GraphLabels, XAxisNumbersSitOnRows225To231CentredUnderTheirTicks) {
    for (int x = -8; x <= 7; ++x) {
        SCOPED_TRACE(testing::Message() << "label " << x);
        const int centre = gridColumn(x);
        const int half = 6; // wider than half a label, narrower than a grid cell
        EXPECT_GE(countIn(centre - half, kXDigitTopRow, centre + half, kXDigitBottomRow, isInk), 3);
        // Above and below the digit rows, on both sides of the tick (the 0's tick is the y axis).
        for (const auto &[left, right] :
             {std::pair(centre - half, centre - 1), std::pair(centre + 1, centre + half)}) {
            EXPECT_EQ(countIn(left, kXDigitTopRow - 2, right, kXDigitTopRow - 1, isInk), 0)
                << "above";
            EXPECT_EQ(countIn(left, kXDigitBottomRow + 1, right, kXDigitBottomRow + 5, isInk), 0)
                << "below";
        }
        // The curve covers parts of -7..-4 and the left edge cuts -8.
        if (x >= -3) {
            const auto [left, right] =
                inkColumns(centre - half, kXDigitTopRow, centre + half, kXDigitBottomRow);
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
        const int c = kYLabelColumn;
        EXPECT_GE(countIn(c, row - 3, c + 10, row + 3, isInk), 3);
        EXPECT_GE(countIn(c, row - 3, c + 1, row + 3, isInk), 1) << "starts at column 182";
        EXPECT_EQ(countIn(c - 1, row - 4, c - 1, row + 4, isInk), 0) << "nothing left of 182";
        EXPECT_EQ(countIn(c, row - 7, c + 10, row - 4, isInk), 0) << "above";
        EXPECT_EQ(countIn(c, row + 4, c + 10, row + 7, isInk), 0) << "below";
    }
    // The 0 is written once, under the origin: nothing beside the axis at y = 0.
    EXPECT_EQ(countIn(kYLabelColumn, gridRow(0) - 4, kYLabelColumn + 10, gridRow(0) - 1, isInk), 0);
}

// Each label's white box, stated: over the columns its digits span in full and one row above
// and below the digit rows. Only the boxes of 9, 8, 7 and -7 to -4 lie in the curve's way
// (and the cut -8's, where the curve leaves the picture); 6 and 5 pass a fraction of a pixel
// clear.
TEST(GraphLabels, BoxesCoverTheirDigitsExactlyAndOnlySomeAreCrossedByTheCurve) {
    struct Box {
        bool onXAxis;
        int label;
        int left, right; // columns
        bool crossed;
    };
    const Box boxes[] = {
        {true, -8, -4, 2, true},      {true, -7, 19, 25, true},     {true, -6, 41, 47, true},
        {true, -5, 64, 70, true},     {true, -4, 86, 92, true},     {true, -3, 109, 115, false},
        {true, -2, 131, 137, false},  {true, -1, 155, 159, false},  {true, 0, 178, 180, false},
        {true, 1, 201, 203, false},   {true, 2, 223, 225, false},   {true, 3, 246, 248, false},
        {true, 4, 268, 270, false},   {true, 5, 291, 293, false},   {true, 6, 313, 315, false},
        {true, 7, 336, 338, false},   {false, 9, 182, 185, true},   {false, 8, 182, 185, true},
        {false, 7, 182, 185, true},   {false, 6, 182, 185, false},  {false, 5, 182, 185, false},
        {false, 4, 182, 185, false},  {false, 3, 182, 185, false},  {false, 2, 182, 185, false},
        {false, 1, 182, 184, false},  {false, -1, 182, 187, false}, {false, -2, 182, 188, false},
        {false, -3, 182, 188, false}, {false, -4, 182, 188, false}, {false, -5, 182, 188, false},
        {false, -6, 182, 188, false},
    };
    // Where the curve lies over a box: more than its faint antialiased fringe.
    auto curve = [](QRgb c) { return qRed(c) - std::max(qGreen(c), qBlue(c)) > 50; };
    // The grid's grey exactly: a digit's antialiased edge comes close to it.
    auto grid = [](QRgb c) { return c == qRgb(205, 205, 205); };
    for (const Box &b : boxes) {
        SCOPED_TRACE(testing::Message() << (b.onXAxis ? "x" : "y") << " label " << b.label);
        const int top = b.onXAxis ? kXDigitTopRow - 1 : gridRow(b.label) - kDigitRows / 2 - 1;
        const int bottom = top + kDigitRows + 1;
        if (b.onXAxis && b.label > -8) {
            // Down its tick's grid line (the 0's: the y axis): hidden on the box's rows above
            // and below the digits, shown next to them.
            const int column = gridColumn(b.label);
            auto line = b.label == 0 ? isAxisDark : isGridGrey;
            for (const int row : {top, bottom}) {
                const QRgb c = at(column, row);
                EXPECT_TRUE(isPaper(c) || (b.crossed && curve(c)))
                    << "the line shows through at row " << row << ": " << describe(c);
            }
            EXPECT_TRUE(line(at(column, top - 1))) << "box taller than the digits need";
            EXPECT_TRUE(line(at(column, bottom + 1))) << "box taller than the digits need";
        } else if (!b.onXAxis) {
            // Along its grid line: hidden on the box, and the box no wider.
            const int row = gridRow(b.label);
            EXPECT_EQ(countIn(b.left, row, b.right, row, grid), 0) << "the line shows through";
            EXPECT_FALSE(isWhite(at(b.right + 1, row))) << "box wider than the digits";
            EXPECT_FALSE(isWhite(at(b.left - 1, row))) << "box wider than the digits";
        }
        // The digits (or, where it crosses, the curve over them) reach both edge columns.
        for (const int column : {b.left, b.right}) {
            if (column >= 0) {
                EXPECT_GE(countIn(column, top, column, bottom, [](QRgb c) { return !isWhite(c); }),
                          1)
                    << "column " << column;
            }
        }
        if (b.crossed) {
            EXPECT_GE(countIn(b.left, top, b.right, bottom, isRed), 1)
                << "the curve is not drawn last";
        } else {
            EXPECT_EQ(countIn(b.left, top, b.right, bottom, curve), 0) << "crossed by the curve";
        }
    }
}

TEST(GraphLabels, EdgeLabelsAreCut) {
    // "-8" centred on column -1: only part of it shows at the left edge.
    EXPECT_GE(countIn(0, kXDigitTopRow, 3, kXDigitBottomRow, isInk), 3);
    // "-6" on rows 353..359: cut by the bottom edge.
    EXPECT_GE(countIn(kYLabelColumn, 353, kYLabelColumn + 10, kGraphHeight - 1, isInk), 3);
}

// "x" in columns 353 to 357, rows 229 to 234; "y" in columns 166 to 170, rows 4 to 11: the
// letters' ink fills these boxes, and around them the paper is untouched.
TEST(GraphLabels, AxisNamesFillTheirBoxes) {
    struct Name {
        const char *letter;
        QRect box;
    };
    const Name names[] = {
        {"x", QRect(QPoint(353, 229), QPoint(357, 234))},
        {"y", QRect(QPoint(166, 4), QPoint(170, 11))},
    };
    for (const Name &n : names) {
        SCOPED_TRACE(n.letter);
        const QRect &b = n.box;
        int inkLeft = kGraphWidth, inkRight = -1, inkTop = kGraphHeight, inkBottom = -1;
        int outside = 0;
        for (int row = b.top() - 3; row <= b.bottom() + 3; ++row) {
            for (int column = b.left() - 3; column <= b.right() + 3; ++column) {
                if (column >= kGraphWidth)
                    continue;
                const QRgb c = at(column, row);
                if (!b.contains(column, row)) {
                    outside += isWhite(c) ? 0 : 1;
                } else if (isInk(c)) {
                    inkLeft = std::min(inkLeft, column);
                    inkRight = std::max(inkRight, column);
                    inkTop = std::min(inkTop, row);
                    inkBottom = std::max(inkBottom, row);
                }
            }
        }
        EXPECT_EQ(outside, 0) << "pixels touched around the box";
        EXPECT_EQ(QRect(QPoint(inkLeft, inkTop), QPoint(inkRight, inkBottom)), b)
            << "ink on columns " << inkLeft << ".." << inkRight << ", rows " << inkTop << ".."
            << inkBottom;
        EXPECT_GE(countIn(b.left(), b.top(), b.right(), b.bottom(), isInk), b.height())
            << "a letter, not a few dots";
    }
}

// High contrast: every digit and axis name is at least 7 : 1 at its strongest pixel against
// the white behind it, the rule of the windows' texts; smoothed, the thin strokes of the 5s and
// 7s reach only 5.7 : 1. Nothing outside the labels changes, and without high contrast the
// picture is the design's (the tests above).
TEST(GraphLabels, InHighContrastEveryLabelStandsOutAtSevenToOne) {
    std::vector<std::pair<std::string, QRect>> labels;
    for (int x = -8; x <= kGridMaxX; ++x)
        labels.emplace_back("x label " + std::to_string(x),
                            QRect(gridColumn(x) - 6, kXDigitTopRow - 2, 13, kDigitRows + 4));
    for (int y = kGridMinY; y <= kGridMaxY; ++y)
        if (y != 0)
            labels.emplace_back(
                "y label " + std::to_string(y),
                QRect(kYLabelColumn - 1, gridRow(y) - kDigitRows / 2 - 2, 17, kDigitRows + 4));
    labels.emplace_back("x", kXNameBox.adjusted(-1, -1, 1, 1));
    labels.emplace_back("y", kYNameBox.adjusted(-1, -1, 1, 1));
    const QColor paper(255, 255, 255);
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << dpr);
        const QImage design = normalised(drawGraphPicture(dpr), QImage::Format_RGB32);
        const QImage high = normalised(drawGraphPicture(dpr, true), QImage::Format_RGB32);
        const QRect picture = high.rect();
        // A label's ink: the greys it adds, not the grid's, the axes' or the curve's colours.
        auto strongest = [&](const QImage &img, const QRect &at) {
            double best = 1.0;
            for (int row = at.top(); row <= at.bottom(); ++row)
                for (int column = at.left(); column <= at.right(); ++column) {
                    if (!picture.contains(column, row))
                        continue;
                    const QRgb c = img.pixel(column, row);
                    if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && c != qRgb(205, 205, 205) &&
                        c != qRgb(60, 60, 60))
                        best = std::max(best, contrastRatio(QColor(c), paper));
                }
            return best;
        };
        QImage outside = high;
        double weakestDesigned = 21.0;
        for (const auto &[name, box] : labels) {
            const QRect at(box.topLeft() * dpr, box.size() * dpr);
            EXPECT_GE(strongest(high, at), 7.0) << name;
            weakestDesigned = std::min(weakestDesigned, strongest(design, at));
            for (int row = at.top(); row <= at.bottom(); ++row)
                for (int column = at.left(); column <= at.right(); ++column)
                    if (picture.contains(column, row))
                        outside.setPixel(column, row, design.pixel(column, row));
        }
        EXPECT_SAME_IMAGE(outside, design) << "changed outside the labels";
        if (dpr == 1.0) {
            EXPECT_LT(weakestDesigned, 7.0) << "the design's smoothed digits";
        }
    }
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

// A panel or task switcher asking for a size that was not drawn gets a designed one, never an
// empty icon.
TEST(IconSet, OtherSizesComeFromTheDesignedOnes) {
    for (const int size : {20, 24, 40, 128}) {
        SCOPED_TRACE(testing::Message() << size << " px");
        const QImage img = windowIcon().pixmap(QSize(size, size), 1.0).toImage();
        ASSERT_FALSE(img.isNull());
        EXPECT_LE(img.width(), size);
        EXPECT_GE(img.width(), 16);
        EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255) << "opaque middle";
    }
}

TEST(IconSet, WindowIconHoldsExactlyTheDesignedSizes) {
    const QIcon &icon = windowIcon();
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
