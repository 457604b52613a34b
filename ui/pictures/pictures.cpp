// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/pictures.h"

#include "forms/font_faces.h"
#include "pictures/icon_pixels.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include <cmath>
#include <map>
#include <utility>

namespace quiz::ui {

using namespace graph;

namespace {

constexpr QRgb kGridColour = qRgb(205, 205, 205);
constexpr QRgb kAxisColour = qRgb(60, 60, 60);
constexpr QRgb kCurveColour = qRgb(255, 0, 0);

constexpr int kDigitPixelSize = 10;    // digits 7 pixels tall
constexpr int kAxisNamePixelSize = 12; // the outline is then fitted to its box
constexpr int kXLabelBaseline = kXDigitBottomRow + 1;

int gridColumn(double x) {
    return qRound(graphPixel(x, 0).x());
}
int gridRow(double y) {
    return qRound(graphPixel(0, y).y());
}

// Pixel sizes, no hinting and grey antialiasing keep the text the same on every screen.
QFont labelFont(int pixelSize) {
    QFont font;
    font.setFamilies(serifFaces());
    font.setStyleHint(QFont::Serif);
    font.setItalic(true);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QString numberText(int n) {
    // ASCII hyphen-minus, not U+2212, for negative numbers.
    return QString::number(n);
}

// The outline's extent: exact for unhinted glyphs, unlike the font metrics' whole-pixel boxes.
// Outlines cost more than the rest of the labels; the picture is drawn once per device-pixel
// ratio with the same few labels, so each extent is worked out once.
QRectF inkBounds(const QFont &font, const QString &text) {
    static std::map<std::pair<int, QString>, QRectF> cache;
    const auto key = std::make_pair(font.pixelSize(), text);
    if (const auto it = cache.find(key); it != cache.end())
        return it->second;
    QPainterPath path;
    path.addText(0, 0, font, text);
    return cache.emplace(key, path.boundingRect()).first->second;
}

// Draws text with its ink's left edge at inkLeft and the baseline at baseline, on a white box
// that hides the grid and axes behind the digits: over the columns the ink spans in full and a
// row above and below the digit rows. No wider, since the curve passes a fraction of a pixel
// right of the y labels 6 and 5; their antialiased edge may lie outside it.
void drawLabel(QPainter &painter, const QString &text, const QRectF &ink, double inkLeft,
               int baseline) {
    const double originX = inkLeft - ink.left();
    const int left = static_cast<int>(std::ceil(inkLeft));
    const int right = static_cast<int>(std::floor(inkLeft + ink.width())) - 1;
    const int top = baseline - kDigitRows - 1;
    painter.fillRect(QRect(left, top, right - left + 1, kDigitRows + 2), Qt::white);
    painter.drawText(QPointF(originX, baseline), text);
}

void drawGrid(QPainter &painter) {
    for (int x = kGridMinX; x <= kGridMaxX; ++x)
        painter.fillRect(gridColumn(x), 0, 1, kGraphHeight, QColor(kGridColour));
    for (int y = kGridMinY; y <= kGridMaxY; ++y)
        painter.fillRect(0, gridRow(y), kGraphWidth, 1, QColor(kGridColour));
}

void drawAxes(QPainter &painter) {
    const int axisColumn = gridColumn(0);
    const int axisRow = gridRow(0);
    const QColor axis(kAxisColour);
    painter.fillRect(axisColumn, 0, 1, kGraphHeight, axis);
    painter.fillRect(0, axisRow, kGraphWidth, 1, axis);

    for (int x = kGridMinX; x <= kGridMaxX; ++x) {
        if (x != 0)
            painter.fillRect(gridColumn(x), axisRow - 1, 1, 3, axis);
    }
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
        if (y != 0)
            painter.fillRect(axisColumn - 1, gridRow(y), 3, 1, axis);
    }

    // Arrowheads centred on the 1-pixel axis lines.
    const double midX = axisColumn + 0.5;
    const double midY = axisRow + 0.5;
    const double half = kArrowHalfWidth;
    const double xBase = kXArrowBaseColumn;
    const double yBase = kYArrowBaseRow + 1; // the base row is the last one covered
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF(
        {QPointF(xBase, midY - half), QPointF(xBase, midY + half), QPointF(kXArrowTipEdge, midY)}));
    painter.drawPolygon(QPolygonF({QPointF(midX - half, yBase), QPointF(midX + half, yBase),
                                   QPointF(midX, yBase - kArrowLength)}));
    painter.restore();
}

// High contrast: the digits drawn without smoothing, every ink pixel black on the white box.
// Smoothed, the thin strokes of a 7-pixel italic digit reach only 5.7 : 1 at their darkest
// (the 5s and 7s). The places and boxes stay the same.
void drawTickLabels(QPainter &painter, bool highContrast) {
    QFont font = labelFont(kDigitPixelSize);
    if (highContrast)
        font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // x = -8 has no grid line; its label is still written, cut by the left edge.
    for (int x = -8; x <= kGridMaxX; ++x) {
        const QString text = numberText(x);
        const QRectF ink = inkBounds(painter.font(), text);
        const double centre = gridColumn(x) + 0.5;
        drawLabel(painter, text, ink, centre - ink.width() / 2.0, kXLabelBaseline);
    }
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
        if (y == 0)
            continue; // the origin's 0 is already under the x axis
        const QString text = numberText(y);
        drawLabel(painter, text, inkBounds(painter.font(), text), kYLabelColumn,
                  gridRow(y) + kDigitRows / 2 + 1);
    }
}

// The letter's outline, in the labels' face, scaled to fill its box exactly: no face sets an
// italic x and y at these few pixels both where the picture wants them.
void drawAxisName(QPainter &painter, const QString &letter, const QRect &box) {
    QPainterPath outline;
    outline.addText(0, 0, labelFont(kAxisNamePixelSize), letter);
    const QRectF from = outline.boundingRect();
    QTransform fit;
    fit.translate(box.x(), box.y());
    fit.scale(box.width() / from.width(), box.height() / from.height());
    fit.translate(-from.left(), -from.top());
    painter.fillPath(fit.map(outline), Qt::black);
}

void drawAxisNames(QPainter &painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawAxisName(painter, QStringLiteral("x"), kXNameBox);
    drawAxisName(painter, QStringLiteral("y"), kYNameBox);
    painter.restore();
}

// One branch of y = 2/x between x0 and x1 (same sign), sampled geometrically so the steep
// end gets as many points as the flat one. 200 points keep the smoothed line within 3/255 of
// a far denser sampling at a tenth of the cost (the stroker's time grows with the points).
QPolygonF branch(double x0, double x1) {
    constexpr int kSamples = 200;
    QPolygonF points;
    points.reserve(kSamples + 1);
    const double ratio = x1 / x0;
    for (int i = 0; i <= kSamples; ++i) {
        const double x = x0 * std::pow(ratio, static_cast<double>(i) / kSamples);
        points.append(graphPixel(x, 2.0 / x));
    }
    return points;
}

void drawCurve(QPainter &painter) {
    // Plane coordinates a little beyond the picture's edges, so clipping does the cutting.
    const QPointF origin = graphPixel(0, 0);
    const QPointF unit = graphPixel(1, 1) - origin;
    const double leftX = (-2.0 - origin.x()) / unit.x();
    const double rightX = (kGraphWidth + 2.0 - origin.x()) / unit.x();
    const double topY = (-2.0 - origin.y()) / unit.y();
    const double bottomY = (kGraphHeight + 2.0 - origin.y()) / unit.y();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor(kCurveColour)};
    pen.setWidthF(1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QPainterPath path;
    path.addPolygon(branch(2.0 / topY, rightX));
    path.addPolygon(branch(leftX, 2.0 / bottomY));
    QPainterPathStroker stroker(pen);
    painter.fillPath(stroker.createStroke(path), QColor(kCurveColour));
    painter.restore();
}

// At a device-pixel ratio above 1 the same drawing, in the same logical pixels, on a finer
// canvas: lines, text and the curve come out sharp instead of scaled up.
QImage drawGraph(qreal dpr, bool highContrast) {
    QImage image(static_cast<int>(std::ceil(kGraphWidth * dpr)),
                 static_cast<int>(std::ceil(kGraphHeight * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawGrid(painter);
    drawAxes(painter);
    drawTickLabels(painter, highContrast);
    drawAxisNames(painter);
    drawCurve(painter);
    painter.end();
    return image;
}

QImage fromXpm(const char *const xpm[]) {
    return QImage(xpm).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QPointF graphPixel(double x, double y) {
    return {kOriginColumn + kColumnsPerUnit * x, kOriginRow - kRowsPerUnit * y};
}

QImage drawGraphPicture(qreal dpr, bool highContrast) {
    return drawGraph(dpr, highContrast);
}

const QImage &graphPicture() {
    static const QImage image = drawGraphPicture();
    return image;
}

const QImage &graphPicture(qreal dpr, bool highContrast) {
    if (std::abs(dpr - 1.0) < 0.005 && !highContrast)
        return graphPicture();
    // One per ratio and contrast seen: a window moved between screens may want two.
    static std::map<std::pair<int, bool>, QImage> drawn;
    const auto key = std::make_pair(qRound(dpr * 100), highContrast);
    auto it = drawn.find(key);
    if (it == drawn.end())
        it = drawn.emplace(key, drawGraphPicture(key.first / 100.0, highContrast)).first;
    return it->second;
}

QImage iconImage(int size) {
    switch (size) {
    case 16:
        return fromXpm(icon16_xpm);
    case 32:
        return fromXpm(icon32_xpm);
    case 48:
        return fromXpm(icon48_xpm);
    case 64:
        return fromXpm(icon64_xpm); // 32 px on a 200 % screen
    default:
        return {};
    }
}

const QIcon &windowIcon() {
    static const QIcon icon = [] {
        QIcon result;
        for (const int size : {16, 32, 48, 64})
            result.addPixmap(QPixmap::fromImage(iconImage(size)));
        return result;
    }();
    return icon;
}

} // namespace quiz::ui
