// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "theme_icons.h"

#include "pictures/pictures.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <algorithm>

namespace quiz::packaging {

namespace {

// Turns the window icon's designs into theme icons: a bitmap for a listed size, or an SVG built by
// scanning one design row by row, gathering its runs of equal pixels by colour and then writing
// each colour's group.
constexpr int kSvgDesign = 64; // the largest drawn size: the most detail

} // namespace

QImage themeIconImage(int size) {
    // Comes before the lookup because 128 is in the list too and would otherwise be asked of
    // iconImage as a size of its own.
    if (size == 128)
        return ui::iconImage(64).scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (std::find(std::begin(kThemeIconSizes), std::end(kThemeIconSizes), size) ==
        std::end(kThemeIconSizes))
        return {};
    return ui::iconImage(size);
}

QByteArray themeIconSvg() {
    const QImage design = ui::iconImage(kSvgDesign).convertToFormat(QImage::Format_ARGB32);
    // One group per colour, in the order the colours first appear, so the file is stable.
    QList<QRgb> order;
    // A QMap iterates by key, here the colour's number, so the order of first appearance is kept
    // in the list beside it.
    QMap<QRgb, QByteArray> rects;
    for (int y = 0; y < design.height(); ++y) {
        for (int x = 0; x < design.width();) {
            const QRgb c = design.pixel(x, y);
            // The run covers x up to but not including end: equal pixels at 3, 4 and 5 give end 6,
            // width 3, and the scan resumes at 6.
            int end = x + 1;
            while (end < design.width() && design.pixel(end, y) == c)
                ++end;
            if (qAlpha(c) != 0) { // the design has no half-transparent pixel
                if (!rects.contains(c))
                    order.append(c);
                rects[c] += "<rect x=\"" + QByteArray::number(x) + "\" y=\"" +
                            QByteArray::number(y) + "\" width=\"" + QByteArray::number(end - x) +
                            "\" height=\"1\"/>\n";
            }
            x = end;
        }
    }
    const QByteArray side = QByteArray::number(kSvgDesign);
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + ' ' + side +
                     "\" shape-rendering=\"crispEdges\">\n";
    // QColor's name() is #rrggbb without alpha, so every pixel kept above is drawn opaque.
    for (const QRgb c : order)
        svg += "<g fill=\"" + QColor(c).name().toLatin1() + "\">\n" + rects[c] + "</g>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace quiz::packaging
