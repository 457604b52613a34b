// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_fit.h"

#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>

namespace quiz::ui {

namespace {

// The frame the window manager drew around the last window shown, in screen pixels: every
// window of the program gets the same one. Before any has shown, X window managers' usual
// title bar and border (fluxbox's and openbox's exactly), so the first placement is rarely
// corrected; other platforms draw none the program can see.
std::optional<QMargins> g_knownFrame;

QMargins guessedFrame() {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return {1, 20, 1, 1};
    return {};
}

int toScreen(int logical, qreal dpr) {
    return static_cast<int>(std::lround(logical * dpr));
}

} // namespace

WindowFit::WindowFit(QWidget &window, QSize design, std::function<void(double)> rescale)
    : QObject(&window)
    , window_(window)
    , design_(design)
    , rescale_(std::move(rescale)) {}

QScreen *WindowFit::screen() const {
    if (const QWindow *handle = window_.windowHandle(); handle && handle->screen())
        return handle->screen();
    return QGuiApplication::primaryScreen();
}

QMargins WindowFit::frame(const QScreen &screen) const {
    // Known once the window manager has framed the window, which Qt learns a little after
    // the window first comes on screen; or from the start where the platform draws it.
    const QWindow *handle = window_.windowHandle();
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    if (!m.isNull()) {
        const qreal dpr = screen.devicePixelRatio();
        g_knownFrame = QMargins(toScreen(m.left(), dpr), toScreen(m.top(), dpr),
                                toScreen(m.right(), dpr), toScreen(m.bottom(), dpr));
    }
    return g_knownFrame.value_or(guessedFrame());
}

void WindowFit::fitAndPlace() {
    window_.winId(); // the platform window, which knows its screen and maybe its frame
    QScreen *s = screen();
    if (!s)
        return;
    stale_ = false;
    const qreal dpr = s->devicePixelRatio();
    const QRect avail = s->availableGeometry();
    // Qt rounds the work area, and the window's size, to whole pixels of its own: at a
    // fractional scale each may then be a screen pixel larger than the screen has.
    const int slack = dpr == std::floor(dpr) ? 0 : static_cast<int>(std::ceil(dpr));
    const WorkArea work{0, 0, toScreen(avail.width(), dpr) - slack,
                        toScreen(avail.height(), dpr) - slack};
    const QMargins m = frame(*s);
    assumedFrame_ = m;
    const FrameMargins frame{m.left(), m.top(), m.right(), m.bottom()};
    const Extent design{design_.width(), design_.height()};
    // At the user's scale the window's own pixels are design pixels; below it, fewer.
    const double scale = std::min(1.0, fittedScale(design, work, frame, dpr) / dpr);
    if (scale != scale_) {
        scale_ = scale;
        rescale_(scale);
    }
    const Extent client{toScreen(window_.width(), dpr), toScreen(window_.height(), dpr)};
    const Spot at = centredFrame(client, work, frame);
    // Qt asks the window manager for the client area's place (static gravity), so the frame
    // goes there by way of its margins.
    const QPoint clientAt(avail.x() + static_cast<int>(std::lround((at.x + m.left()) / dpr)),
                          avail.y() + static_cast<int>(std::lround((at.y + m.top()) / dpr)));
    window_.setGeometry(QRect(clientAt, window_.size()));
    watch();
}

void WindowFit::watch() {
    if (watching_)
        return;
    window_.winId();
    QWindow *handle = window_.windowHandle();
    if (!handle)
        return;
    watching_ = true;
    handle->installEventFilter(this);
    connect(handle, &QWindow::screenChanged, this, [this](QScreen *s) {
        follow(s);
        screenChanged();
    });
    follow(handle->screen());
}

void WindowFit::follow(QScreen *screen) {
    for (auto &c : screenSignals_)
        disconnect(c);
    if (!screen)
        return;
    screenSignals_[0] = connect(screen, &QScreen::geometryChanged, this, &WindowFit::screenChanged);
    screenSignals_[1] =
        connect(screen, &QScreen::availableGeometryChanged, this, &WindowFit::screenChanged);
    screenSignals_[2] =
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &WindowFit::screenChanged);
}

void WindowFit::screenChanged() {
    if (window_.isVisible())
        fitAndPlace();
    else
        stale_ = true;
}

bool WindowFit::eventFilter(QObject *watched, QEvent *event) {
    // A placement that took the frame to be other than the one the window manager drew is
    // made again.
    const bool framed = event->type() == QEvent::Expose || event->type() == QEvent::Move ||
                        event->type() == QEvent::Resize;
    if (framed && window_.isVisible()) {
        if (QScreen *s = screen(); s && frame(*s) != assumedFrame_)
            fitAndPlace();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quiz::ui
