// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/painted_items.h"

#include "forms/form.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quiz::ui {

Item::Item(Form &form, QString name)
    : form_(form)
    , name_(std::move(name)) {}

void Item::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    form_.updateDesign(bounds());
    emit form_.itemShownOrHidden(*this);
}

void Item::changed(const QRect &before) {
    form_.updateDesign(before.united(bounds()));
}

Label::Label(Form &form, LabelDesign design)
    : Item(form, design.name)
    , d_(std::move(design)) {
    setCaption(d_.caption);
}

void Label::setCaption(const QString &caption) {
    const QRect before = rect_;
    d_.caption = caption;
    rect_ = d_.rect;
    if (d_.autoSize) {
        // Never smaller than the design: where the text fits, the design's size stands.
        const QSize text = QFontMetrics(d_.font).size(Qt::TextSingleLine, caption);
        const int wider = std::max(0, text.width() - rect_.width());
        rect_.adjust(-wider / 2, 0, wider - wider / 2, std::max(0, text.height() - rect_.height()));
    }
    changed(before);
    emit form().captionChanged(*this);
}

QRect Label::bounds() const {
    return rect_;
}

int Label::textFlags() const {
    int flags = static_cast<int>(d_.alignment);
    if (!(d_.alignment & Qt::AlignVertical_Mask))
        flags |= Qt::AlignTop;
    if (d_.wordWrap && !d_.autoSize)
        flags |= Qt::TextWordWrap;
    return flags;
}

QRectF Label::textBounds() const {
    return QFontMetricsF(d_.font).boundingRect(QRectF(rect_), textFlags(), d_.caption);
}

void Label::paint(QPainter &p) const {
    if (d_.back)
        p.fillRect(rect_, *d_.back);
    if (d_.caption.isEmpty())
        return;
    p.setFont(d_.font);
    p.setPen(highContrast() ? textOn(form().groundOf(*this, d_.back)) : d_.textColor);
    p.drawText(rect_, textFlags(), d_.caption);
}

Line::Line(Form &form, LineDesign design)
    : Item(form, design.name)
    , d_(std::move(design)) {}

QRect Line::bounds() const {
    return QRect(d_.from, d_.to).normalized().adjusted(-d_.width, -d_.width, d_.width, d_.width);
}

void Line::paint(QPainter &p) const {
    if (d_.from.x() == d_.to.x() || d_.from.y() == d_.to.y()) {
        // `width` pixels across, centred on the line, and along it from one end to the other,
        // both ends included, so two lines meeting at a corner close it. As a rectangle they
        // scale exactly; a scaled pen lands half a pixel up and to the left.
        const int across = d_.width / 2;
        const int left = std::min(d_.from.x(), d_.to.x());
        const int top = std::min(d_.from.y(), d_.to.y());
        if (d_.from.x() == d_.to.x())
            p.fillRect(left - across, top, d_.width, std::abs(d_.to.y() - d_.from.y()) + 1,
                       d_.color);
        else
            p.fillRect(left, top - across, std::abs(d_.to.x() - d_.from.x()) + 1, d_.width,
                       d_.color);
        return;
    }
    p.setPen(QPen(d_.color, d_.width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(d_.from, d_.to);
}

Shape::Shape(Form &form, QString name, QRect rect)
    : Item(form, std::move(name))
    , rect_(rect) {}

void Shape::setHeight(int pixels) {
    const QRect before = rect_;
    rect_.setHeight(pixels);
    changed(before);
}

void Shape::paint(QPainter &p) const {
    // fillRect, not drawRect: a pen would invert the top and left border twice.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(rect_, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

PictureBox::PictureBox(Form &form, QString name, QRect rect, Source picture)
    : Item(form, std::move(name))
    , rect_(rect)
    , picture_(std::move(picture)) {}

void PictureBox::paint(QPainter &p) const {
    // As many pixels as the device has: 2 x 2 per pixel of the layout on a 200 % screen.
    const qreal m11 = p.deviceTransform().m11();
    p.drawImage(rect_.topLeft(), picture_(m11 >= 1.0 ? m11 : 1.0));
}

} // namespace quiz::ui
