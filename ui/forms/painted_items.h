// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The controls a window paints itself, in its design's stacking order: labels, lines, filled
// rectangles in invert mode and picture boxes. They are no widgets.

#include "forms/forms_theme.h"

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace quiz::ui {

class Form;

class Item {
public:
    Item(Form &form, QString name);
    virtual ~Item() = default;
    Item(const Item &) = delete;
    Item &operator=(const Item &) = delete;

    [[nodiscard]] const QString &name() const { return name_; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    [[nodiscard]] virtual QRect bounds() const = 0;
    virtual void paint(QPainter &p) const = 0;
    // What the item is to assistive technology; NoRole: nothing to read (lines, shapes).
    [[nodiscard]] virtual QAccessible::Role accessibleRole() const { return QAccessible::NoRole; }
    // The text it shows, if any.
    [[nodiscard]] virtual QString shownText() const { return {}; }

protected:
    // Repaints what the item covered before a change and what it covers now.
    void changed(const QRect &before);
    [[nodiscard]] Form &form() const { return form_; }

private:
    Form &form_;
    QString name_;
    bool visible_ = true;
};

struct LabelDesign {
    QString name;
    QRect rect;
    QString caption;
    QColor textColor = roleColor(ColorRole::ButtonText);
    std::optional<QColor> back; // none: transparent
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = true; // text wraps at the label's width
    QFont font = dialogFont();
    // The label takes the size of its text, on one line: where the text needs more room than
    // the design gives it (another system's font metrics), it grows, wider about its centre
    // and taller downwards.
    bool autoSize = false;
};

class Label final : public Item {
public:
    Label(Form &form, LabelDesign design);

    [[nodiscard]] const QString &caption() const { return d_.caption; }
    void setCaption(const QString &caption);
    [[nodiscard]] const QFont &font() const { return d_.font; }

    [[nodiscard]] QRect bounds() const override;
    // Where its text lies, laid out as it is painted: past bounds() when the text needs more
    // room than the label has, which painting cuts off.
    [[nodiscard]] QRectF textBounds() const;
    void paint(QPainter &p) const override;
    [[nodiscard]] QAccessible::Role accessibleRole() const override {
        return QAccessible::StaticText;
    }
    [[nodiscard]] QString shownText() const override { return d_.caption; }

private:
    [[nodiscard]] int textFlags() const;

    LabelDesign d_;
    QRect rect_; // the design's rectangle, or the one an auto-size label grew to
};

struct LineDesign {
    QString name;
    QPoint from;
    QPoint to;
    int width = 1;
    QColor color = roleColor(ColorRole::WindowText);
};

class Line final : public Item {
public:
    Line(Form &form, LineDesign design);
    [[nodiscard]] QRect bounds() const override;
    void paint(QPainter &p) const override;

private:
    LineDesign d_;
};

// A filled rectangle in invert mode: every pixel it covers shows the inverse of what lies
// beneath it.
class Shape final : public Item {
public:
    Shape(Form &form, QString name, QRect rect);
    void setHeight(int pixels); // the top edge stays put
    [[nodiscard]] QRect bounds() const override { return rect_; }
    void paint(QPainter &p) const override;

private:
    QRect rect_;
};

// A picture at its natural size. The picture is asked for only when it is first painted.
class PictureBox final : public Item {
public:
    // The picture for a device-pixel ratio: natural size times the ratio, with the ratio set.
    using Source = std::function<const QImage &(qreal dpr)>;
    PictureBox(Form &form, QString name, QRect rect, Source picture);
    [[nodiscard]] QRect bounds() const override { return rect_; }
    void paint(QPainter &p) const override;
    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

private:
    QRect rect_;
    Source picture_;
};

} // namespace quiz::ui
