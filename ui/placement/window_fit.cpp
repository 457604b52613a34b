// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement/window_fit.h"

#include "placement/x11_window.h"
#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace quiz::ui {

namespace {

// The frames the window manager drew around the last windows shown, in screen pixels, one
// for fixed-size windows and one for resizable ones (some add a resize grip): every window
// of the program of a kind gets the same one. Before any has shown, X window managers' usual
// title bar and border (fluxbox's and openbox's exactly), so the first placement is rarely
// corrected; other platforms draw none the program can see.
std::optional<QMargins> g_knownFrame[2];

QMargins guessedFrame() {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return {1, 20, 1, 1};
    return {};
}

// How often a window not where it was asked to be is asked again.
constexpr int kRetries = 3;
// A frame other than assumed that would move the window by no more than this leaves it be:
// a move while the window manager still frames the window may be lost.
constexpr int kNearEnough = 2;
// On X: how often the server is asked where a shown window is, for how long at most (a loaded
// machine's window manager may take seconds to frame it), how many answers in a row must find
// it framed where it was asked before it is left be, and how often it is asked again.
constexpr int kCheckMs = 40;
constexpr int kMaxChecks = 10'000 / kCheckMs;
constexpr int kSteady = 3;
constexpr int kMovesAgain = 5;
// A window manager may make a resizable window a few pixels larger than asked (mutter rounds
// to its size increment, which Qt sets to 2 at 150 %): the window is then drawn smaller by as
// much, up to this, so that the frame still fits.
constexpr int kMostTrim = 8;

bool near(QPoint a, QPoint b) {
    return std::abs(a.x() - b.x()) <= kNearEnough && std::abs(a.y() - b.y()) <= kNearEnough;
}

// Where Qt puts a point of the window's own coordinates on the screen: screens keep their
// native top left, and what lies beyond it is scaled.
QPoint toNative(QPoint logical, const QScreen &screen) {
    const QPoint origin = screen.geometry().topLeft();
    const qreal dpr = screen.devicePixelRatio();
    return origin + QPoint(static_cast<int>(std::lround((logical.x() - origin.x()) * dpr)),
                           static_cast<int>(std::lround((logical.y() - origin.y()) * dpr)));
}

int toScreen(int logical, qreal dpr) {
    return static_cast<int>(std::lround(logical * dpr));
}

} // namespace

WindowFit::WindowFit(QWidget &window, QSize design, std::function<void(double)> rescale)
    : QObject(&window)
    , window_(window)
    , design_(design)
    , rescale_(std::move(rescale)) {
    checks_.setInterval(kCheckMs);
    connect(&checks_, &QTimer::timeout, this, [this] { check(true); });
}

QScreen *WindowFit::screen() const {
    if (const QWindow *handle = window_.windowHandle(); handle && handle->screen())
        return handle->screen();
    return QGuiApplication::primaryScreen();
}

std::optional<QMargins> WindowFit::drawnFrame(const QScreen &screen,
                                              const std::optional<x11::Placement> &real) const {
    // On X the window manager's own word, in screen pixels, once it has framed the window.
    if (real && real->frame)
        return real->frame;
    // Else Qt's, which it measures a little after the window first comes on screen, or knows
    // from the start where the platform draws the frame. Before that Qt says nothing (a null
    // frame), and while the window manager is still framing the window Qt may measure it
    // against a frame not yet sized (margins of -639): neither is taken.
    const QWindow *handle = window_.windowHandle();
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    auto plausible = [](int v) { return v >= 0 && v <= 200; };
    if (m.isNull() || !plausible(m.left()) || !plausible(m.top()) || !plausible(m.right()) ||
        !plausible(m.bottom()))
        return std::nullopt;
    const qreal dpr = screen.devicePixelRatio();
    return QMargins(toScreen(m.left(), dpr), toScreen(m.top(), dpr), toScreen(m.right(), dpr),
                    toScreen(m.bottom(), dpr));
}

QMargins WindowFit::frame(const QScreen &screen) const {
    const bool resizable = window_.minimumSize() != window_.maximumSize();
    std::optional<QMargins> &known = g_knownFrame[resizable];
    // A window not shown has no frame drawn yet: the server is not asked, as its round trips
    // would delay the first paint.
    const QWindow *handle = window_.windowHandle();
    if (auto drawn = drawnFrame(screen, handle && window_.isVisible() ? x11::placementOf(*handle)
                                                                      : std::nullopt))
        known = drawn;
    // The first window of a kind takes the other kind's frame: closer than the guess wherever
    // the manager's frame is not fluxbox's, and the same as the guess there but for its grip.
    return known.value_or(g_knownFrame[!resizable].value_or(guessedFrame()));
}

WindowFit::Plan WindowFit::plan(const QScreen &s, const QMargins &m) const {
    const qreal dpr = s.devicePixelRatio();
    const QRect avail = s.availableGeometry();
    // Qt rounds the work area, and the window's size, to whole pixels of its own: at a
    // fractional scale each may then be a screen pixel larger than the screen has.
    const int slack = dpr == std::floor(dpr) ? 0 : static_cast<int>(std::ceil(dpr));
    const WorkArea work{0, 0, toScreen(avail.width(), dpr) - slack - trim_.width(),
                        toScreen(avail.height(), dpr) - slack - trim_.height()};
    const FrameMargins frame{m.left(), m.top(), m.right(), m.bottom()};
    const Extent design{design_.width(), design_.height()};
    // At the user's scale the window's own pixels are design pixels; below it, fewer.
    const double scale = std::min(1.0, fittedScale(design, work, frame, dpr) / dpr);
    const Extent client = scaledSize(design, scale * dpr);
    const Spot at = centredFrame(client, work, frame);
    // Qt asks the window manager for the client area's place (static gravity), so the frame
    // goes there by way of its margins.
    return {scale, QPoint(avail.x() + static_cast<int>(std::lround((at.x + m.left()) / dpr)),
                          avail.y() + static_cast<int>(std::lround((at.y + m.top()) / dpr)))};
}

void WindowFit::fitAndPlace() {
    window_.winId(); // the platform window, which knows its screen and maybe its frame
    QScreen *s = screen();
    if (!s)
        return;
    stale_ = false;
    assumedFrame_ = frame(*s);
    const Plan p = plan(*s, assumedFrame_);
    if (p.scale != scale_) {
        scale_ = p.scale;
        rescale_(p.scale);
    }
    window_.setGeometry(QRect(p.clientAt, window_.size()));
    if (asked_ != p.clientAt || !settling_)
        retries_ = 0;
    asked_ = p.clientAt;
    settling_ = true;
    watch();
    startChecking();
}

void WindowFit::startChecking() {
    if (!onX_)
        return; // elsewhere the window's events tell
    checksLeft_ = kMaxChecks;
    steadyChecks_ = 0;
    checks_.start();
}

void WindowFit::check(bool tick) {
    QWindow *handle = window_.windowHandle();
    QScreen *s = screen();
    const auto real = handle && s && window_.isVisible() && --checksLeft_ >= 0
                          ? x11::placementOf(*handle)
                          : std::nullopt;
    if (!real) {
        checks_.stop();
        settling_ = false; // after this it is the user's to move
        return;
    }
    // The frame the window manager has drawn may differ from the one assumed, and no event
    // says when it arrives: a placement made for another frame is made again.
    const std::optional<QMargins> drawn = drawnFrame(*s, real);
    if (drawn && *drawn != assumedFrame_) {
        const Plan p = plan(*s, *drawn);
        if (p.scale != scale_ || p.clientAt != asked_) {
            fitAndPlace();
            return;
        }
        assumedFrame_ = *drawn;
    }
    if (!tick)
        return; // the rest wants the window manager's answers a check apart
    const QSize seenBefore = std::exchange(lastSize_, real->size);
    // A window manager still framing the window may drop a move, and Qt, believing the
    // window went there, would never ask again.
    const QPoint want = toNative(asked_, *s);
    if (!near(real->client, want)) {
        steadyChecks_ = 0;
        if (++retries_ <= kMovesAgain)
            x11::moveClient(*handle, want);
        return;
    }
    if (!drawn)
        return;
    // Framed where asked, twice at this size: a frame larger than the work area was made so by
    // the window manager.
    const QMargins &f = *drawn;
    const qreal dpr = s->devicePixelRatio();
    const QSize over = real->size + QSize(f.left() + f.right(), f.top() + f.bottom()) -
                       QSize(toScreen(s->availableGeometry().width(), dpr),
                             toScreen(s->availableGeometry().height(), dpr));
    if ((over.width() > 0 || over.height() > 0) && real->size == seenBefore &&
        trim_.width() + over.width() <= kMostTrim && trim_.height() + over.height() <= kMostTrim) {
        trim_ += QSize(std::max(0, over.width()), std::max(0, over.height()));
        fitAndPlace();
        return;
    }
    if (++steadyChecks_ >= kSteady) {
        checks_.stop();
        settling_ = false;
    }
}

void WindowFit::watch() {
    if (watching_)
        return;
    window_.winId();
    QWindow *handle = window_.windowHandle();
    if (!handle)
        return;
    watching_ = true;
    onX_ = x11::available();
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
    if (onX_) {
        // The server is asked instead, at once when the window hears from it (so a window
        // placed for a frame other than the one drawn moves before it is seen much), and on
        // the timer, which also catches what sends no event. A window manager may place a
        // window anew at each map.
        const auto type = event->type();
        if (type == QEvent::Show && !checks_.isActive())
            startChecking();
        else if (checks_.isActive() && !checking_ &&
                 (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)) {
            checking_ = true;
            check(false);
            checking_ = false;
        }
        return QObject::eventFilter(watched, event);
    }
    const bool framed = event->type() == QEvent::Expose || event->type() == QEvent::Move ||
                        event->type() == QEvent::Resize;
    QScreen *s = framed && window_.isVisible() ? screen() : nullptr;
    if (!s)
        return QObject::eventFilter(watched, event);
    // A placement that took the frame to be other than the one the window manager drew is
    // made again. While the window manager frames the window, it may answer a move with an
    // older place, or Qt may measure a frame still being drawn: until the window is where it
    // was asked to be, it is asked again, a few times. After that it is the user's to move.
    if (const QMargins now = frame(*s); now != assumedFrame_) {
        const Plan p = plan(*s, now);
        const QPoint off = p.clientAt - window_.geometry().topLeft();
        if (p.scale != scale_ || std::abs(off.x()) > kNearEnough || std::abs(off.y()) > kNearEnough)
            fitAndPlace();
        else
            assumedFrame_ = now;
    } else if (settling_) {
        if (window_.geometry().topLeft() == asked_)
            settling_ = false;
        else if (++retries_ <= kRetries)
            fitAndPlace();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quiz::ui
