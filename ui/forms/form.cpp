// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/form.h"

#include "forms/form_keys.h"
#include "forms/forms_ending.h"
#include "pictures/pictures.h"
#include "placement/window_fit.h"
#include "screen_fit.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quiz::ui {

namespace {
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowStates kGrown = Qt::WindowMaximized | Qt::WindowFullScreen;
} // namespace

Form::Form(const FormDesign &design)
    : QWidget(nullptr, kWindowFlags)
    , background_(design.background)
    , design_(design.clientSize)
    , resizable_(design.resizable)
    , focusFirstOnShow_(design.focusFirstOnShow)
    , fit_(new WindowFit(*this, design.clientSize, [this](double scale) { rescale(scale); })) {
    setObjectName(design.name);
    setWindowTitle(design.caption);
    setWindowIcon(quiz::ui::windowIcon()); // unqualified, it is QWidget's own getter
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent covers every pixel
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background_);
    setPalette(pal);
    // A resizable window grows but never shrinks below its design: a smaller one would cut
    // off controls (the advance button under a tiled test window).
    if (design.resizable) {
        setMinimumSize(design.clientSize);
        resize(design.clientSize);
    } else {
        setFixedSize(design.clientSize);
    }
}

Form::~Form() {
    // Helpers attached to the form (the accessible tree) may refer to its items: they go
    // before the items do.
    const QObjectList attached = children();
    for (QObject *child : attached)
        if (!child->isWidgetType())
            delete child;
}

void Form::showForm() {
    if (!placed_ || fit_->stale()) {
        placed_ = true;
        fit_->fitAndPlace();
        // On a scaled screen Qt 6.4 writes a base size of -1 (or -2) into the size hints of a
        // window placed before its first show, and fluxbox then makes it 65535 pixels square.
        winId();
        if (QWindow *handle = windowHandle())
            handle->setBaseSize(QSize(0, 0));
    }
    if (cueKeyBeingHandled())
        showCues();
    // Held by the window itself, the focus is not handed to the first control when the
    // window becomes active, as Qt does for a window with none.
    if (!focusFirstOnShow_ && !focusWidget())
        setFocus(Qt::OtherFocusReason);
    show();
    // Without a window manager nothing else gives the window the keyboard.
    activateWindow();
    if (focusFirstOnShow_)
        focusFirst();
}

bool Form::event(QEvent *event) {
    if (keyWorksWindow(event))
        showCues();
    return QWidget::event(event);
}

void Form::focusFirst() {
    auto takes = [](const QWidget *w) {
        return !w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    const auto inOrder = std::find_if(tabOrder_.begin(), tabOrder_.end(), takes);
    QWidget *first = inOrder != tabOrder_.end() ? *inOrder : nullptr;
    // No order given: the first control of Qt's focus chain.
    for (QWidget *w = nextInFocusChain(); !first && w != this; w = w->nextInFocusChain())
        if (w->window() == this && takes(w))
            first = w;
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

void Form::showCues() {
    if (cuesShown_)
        return;
    cuesShown_ = true;
    if (QWidget *focused = focusWidget())
        focused->update();
}

QRect Form::toWindow(const QRect &design) const {
    if (scale_ == 1.0)
        return design;
    auto at = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    return {QPoint(at(design.left()), at(design.top())),
            QPoint(at(design.right() + 1) - 1, at(design.bottom() + 1) - 1)};
}

QColor Form::groundOf(const Item &item, std::optional<QColor> back) const {
    if (back)
        return *back;
    QColor ground = background_;
    const QPoint centre = item.bounds().center();
    bool behind = false;
    for (const auto &other : items_) {
        if (other.get() == &item) {
            behind = true;
            continue;
        }
        if (behind && other->isVisible() && dynamic_cast<const Shape *>(other.get()) &&
            other->bounds().contains(centre))
            ground = QColor(255 - ground.red(), 255 - ground.green(), 255 - ground.blue());
    }
    return ground;
}

void Form::updateDesign(const QRect &design) {
    // A pixel more all round: what is drawn across a pixel's edge touches both.
    update(scale_ == 1.0 ? design : toWindow(design).adjusted(-1, -1, 1, 1));
}

void Form::placeControl(QWidget &control, const QRect &design) {
    controls_.emplace_back(&control, design);
    control.setGeometry(toWindow(design));
}

QSize Form::designSize(const QWidget &control) const {
    for (const auto &[placed, design] : controls_)
        if (placed == &control)
            return design.size();
    return control.size();
}

void Form::rescale(double scale) {
    scale_ = scale;
    const Extent scaled = scaledSize({design_.width(), design_.height()}, scale);
    const QSize size(scaled.width, scaled.height);
    if (resizable_) {
        setMinimumSize(size);
        resize(size);
    } else {
        setFixedSize(size);
    }
    for (const auto &[control, design] : controls_)
        control->setGeometry(toWindow(design));
    update();
}

void Form::hideForm() {
    hide();
}

Label &Form::addLabel(LabelDesign design) {
    return adopt<Label>(std::move(design));
}

Line &Form::addLine(LineDesign design) {
    return adopt<Line>(std::move(design));
}

Line &Form::addLine(QStringView name, QPoint from, QPoint to) {
    return addLine({.name = name.toString(), .from = from, .to = to});
}

Label &Form::addCell(QStringView name, QRect rect, const QString &caption, QColor back) {
    return addLabel({.name = name.toString(),
                     .rect = rect,
                     .caption = caption,
                     .back = back,
                     .alignment = Qt::AlignHCenter});
}

Shape &Form::addShape(const QString &name, QRect rect) {
    return adopt<Shape>(name, rect);
}

PictureBox &Form::addPicture(const QString &name, QRect rect, PictureBox::Source picture) {
    return adopt<PictureBox>(name, rect, std::move(picture));
}

void Form::setFocusOrder(std::initializer_list<QWidget *> order) {
    tabOrder_.assign(order.begin(), order.end());
    QWidget *previous = nullptr;
    for (QWidget *w : order) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void Form::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    QRect area = event->rect();
    p.fillRect(area, background_);
    if (scale_ != 1.0) {
        // Every painted control at its design place and size, through one scale.
        p.scale(scale_, scale_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        area = QRectF(area.x() / scale_, area.y() / scale_, area.width() / scale_,
                      area.height() / scale_)
                   .toAlignedRect()
                   .adjusted(-1, -1, 1, 1);
    }
    // Last listed lies at the back, so it is painted first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item &item = **it;
        if (item.isVisible() && item.bounds().intersects(area))
            item.paint(p);
    }
}

void Form::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const QSize allowed = size().expandedTo(minimumSize()).boundedTo(maximumSize());
    if (size() != allowed)
        resize(allowed);
}

void Form::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && minimumSize() == maximumSize() &&
        (windowState() & kGrown)) {
        setWindowState(windowState() & ~kGrown);
        // The answer comes later, from the compositor, to the window's handle.
        if (QWindow *handle = windowHandle())
            handle->installEventFilter(this);
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event) {
    QWindow *handle = windowHandle();
    if (handle && watched == handle && event->type() == QEvent::WindowStateChange &&
        !(handle->windowStates() & kGrown)) {
        handle->removeEventFilter(this);
        // Qt 6.4's Wayland plugin acknowledges the normal state but commits no frame after it
        // while the compositor still holds the last one; mutter then leaves the window where
        // it put it maximised. A full repaint commits a fresh frame, and the window moves back.
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void Form::closeEvent(QCloseEvent *event) {
    event->accept();
    // A window closed through its frame ends the program: nothing may be left running
    // with no window on screen. While the program ends, endProgram does nothing more.
    endProgram();
}

} // namespace quiz::ui
