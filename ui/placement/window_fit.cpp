// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement/window_fit.h"

#include "placement/x11_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>
#include <utility>

namespace quiz::ui {

namespace {

// The frames the window manager drew around the last windows shown, in screen pixels, one
// for fixed-size windows and one for resizable ones (some add a resize grip): every window
// of the program of a kind gets the same one.
std::optional<FrameMargins> g_knownFrame[2];

// How often the window system is asked where a window being placed is, and for how long at
// most (a loaded machine's window manager may take seconds to frame it).
constexpr int kTickMs = 40;
constexpr int kLongestMs = 10'000;

bool onX() {
    return x11::available();
}

// Before any window has shown: X window managers' usual title bar and border (fluxbox's and
// openbox's exactly), none where no window manager runs; other platforms draw none the
// program can see before the show.
FrameMargins guessedFrame() {
    if (onX() && x11::windowManagerRuns())
        return {1, 20, 1, 1};
    return {};
}

FrameMargins toFrame(const QMargins &m) {
    return {m.left(), m.top(), m.right(), m.bottom()};
}

// Where the window system counts the screen in logical pixels (Qt does, at a scale), the
// work area back in the screen's own: the innermost screen pixels that round to Qt's.
ScreenPixels pixelsOf(const QScreen &s) {
    const qreal dpr = s.devicePixelRatio();
    const QPoint origin = s.geometry().topLeft();
    const QRect avail = s.availableGeometry();
    auto inner = [dpr](int logical) {
        return dpr == 1.0 ? logical : static_cast<int>(std::ceil((logical - 0.5) * dpr - 1e-9));
    };
    const Spot at =
        toScreenPixels(Spot{avail.x(), avail.y()}, ScreenPixels{{origin.x(), origin.y()}, {}, dpr});
    return {
        {origin.x(), origin.y()}, {at.x, at.y, inner(avail.width()), inner(avail.height())}, dpr};
}

} // namespace

WindowFit::WindowFit(QWidget &window, QSize design, std::function<void(double)> rescale)
    : QObject(&window)
    , window_(window)
    , rescale_(std::move(rescale))
    , check_({design.width(), design.height()}) {
    ticks_.setInterval(kTickMs);
    connect(&ticks_, &QTimer::timeout, this, [this] { judge(true); });
}

QScreen *WindowFit::screen() const {
    if (const QWindow *handle = window_.windowHandle(); handle && handle->screen())
        return handle->screen();
    return QGuiApplication::primaryScreen();
}

std::optional<FrameMargins> WindowFit::drawnFrame(const QScreen &screen,
                                                  const std::optional<x11::Geometry> &real) const {
    const QWindow *handle = window_.windowHandle();
    if (!handle || !window_.isVisible())
        return std::nullopt; // none drawn yet
    if (onX()) {
        // The window manager's own word, once it has framed the window; none at all where no
        // window manager runs.
        if (real && real->frame)
            return toFrame(*real->frame);
        if (!x11::windowManagerRuns())
            return FrameMargins{};
    }
    // Else Qt's, which it measures a little after the window first comes on screen, or knows
    // from the start where the platform draws the frame. Before that Qt says nothing (a null
    // frame), and while the window manager is still framing the window Qt may measure it
    // against a frame not yet sized (margins of -639): neither is taken.
    const QMargins m = handle->frameMargins();
    auto plausible = [](int v) { return v >= 0 && v <= 200; };
    if (m.isNull() || !plausible(m.left()) || !plausible(m.top()) || !plausible(m.right()) ||
        !plausible(m.bottom()))
        return std::nullopt;
    const qreal dpr = screen.devicePixelRatio();
    return FrameMargins{toScreenPixels(m.left(), dpr), toScreenPixels(m.top(), dpr),
                        toScreenPixels(m.right(), dpr), toScreenPixels(m.bottom(), dpr)};
}

FrameMargins WindowFit::frame(const QScreen &screen) const {
    const bool resizable = window_.minimumSize() != window_.maximumSize();
    std::optional<FrameMargins> &known = g_knownFrame[resizable];
    // A window not shown has no frame drawn yet: the server is not asked (its round trips
    // would come before the first paint).
    const QWindow *handle = window_.windowHandle();
    if (handle && window_.isVisible()) {
        if (auto drawn = drawnFrame(screen, x11::geometryOf(*handle)))
            known = drawn;
    }
    // The first window of a kind takes the other kind's frame: closer than the guess wherever
    // the manager's frame is not fluxbox's, and the same as the guess there but for its grip.
    if (known)
        return *known;
    if (g_knownFrame[!resizable])
        return *g_knownFrame[!resizable];
    return guessedFrame();
}

std::optional<Seen> WindowFit::seen(const QScreen &screen) const {
    QWindow *handle = window_.windowHandle();
    if (!handle || !window_.isVisible())
        return std::nullopt;
    // On X the server's word, not Qt's belief.
    const auto real = onX() ? x11::geometryOf(*handle) : std::nullopt;
    if (onX() && !real)
        return std::nullopt;
    const std::optional<FrameMargins> frame = drawnFrame(screen, real);
    if (frame)
        g_knownFrame[window_.minimumSize() != window_.maximumSize()] = frame;
    if (real) {
        return Seen{
            {real->client.x(), real->client.y()}, {real->size.width(), real->size.height()}, frame};
    }
    const ScreenPixels pixels = pixelsOf(screen);
    const QRect g = window_.geometry();
    Spot at = toScreenPixels(Spot{g.x(), g.y()}, pixels);
    // Where the compositor alone places windows (Wayland), the place is not the program's.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        at = toScreenPixels(check_.placement().clientAt, pixels);
    return Seen{
        at, {toScreenPixels(g.width(), pixels.dpr), toScreenPixels(g.height(), pixels.dpr)}, frame};
}

void WindowFit::apply(const Placement &p) {
    if (p.scale != scale_) {
        scale_ = p.scale;
        rescale_(p.scale);
    }
    window_.setGeometry(
        QRect(QPoint(p.clientAt.x, p.clientAt.y), QSize(p.size.width, p.size.height)));
}

void WindowFit::fitAndPlace() {
    place(false);
}

void WindowFit::place(bool afterScreenChange) {
    window_.winId(); // the platform window, which knows its screen and maybe its frame
    QScreen *s = screen();
    if (!s)
        return;
    stale_ = false;
    apply(check_.place(pixelsOf(*s), frame(*s), afterScreenChange));
    giveUp_.setRemainingTime(kLongestMs);
    watch();
    if (window_.isVisible())
        ticks_.start();
}

void WindowFit::askAgain() {
    QWindow *handle = window_.windowHandle();
    QScreen *s = screen();
    if (!handle || !s)
        return;
    const Placement &p = check_.placement();
    if (!onX()) {
        window_.setGeometry(
            QRect(QPoint(p.clientAt.x, p.clientAt.y), QSize(p.size.width, p.size.height)));
        return;
    }
    const ScreenPixels pixels = pixelsOf(*s);
    const Spot at = toScreenPixels(p.clientAt, pixels);
    x11::configureClient(*handle, QRect(at.x, at.y, toScreenPixels(p.size.width, pixels.dpr),
                                        toScreenPixels(p.size.height, pixels.dpr)));
}

void WindowFit::judge(bool timed) {
    QScreen *s = screen();
    const std::optional<Seen> now = s && !giveUp_.hasExpired() ? seen(*s) : std::nullopt;
    if (!now || !check_.settling()) {
        ticks_.stop(); // after this it is the user's to move
        return;
    }
    judging_ = true;
    switch (check_.judge(*now, timed)) {
    case ScreenFitCheck::Step::Wait:
        break;
    case ScreenFitCheck::Step::Place:
        apply(check_.placement());
        break;
    case ScreenFitCheck::Step::AskAgain:
        askAgain();
        break;
    case ScreenFitCheck::Step::Done:
        ticks_.stop();
        break;
    }
    judging_ = false;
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
    // Wherever the window stands now: placed anew on the screen as it is.
    if (window_.isVisible())
        place(true);
    else
        stale_ = true;
}

bool WindowFit::eventFilter(QObject *watched, QEvent *event) {
    // The window system is asked as soon as the window hears from it (so a window placed
    // for a frame other than the one drawn moves before it is seen much), and on the timer,
    // which also catches what sends no event. A window manager may place a window anew at
    // each map.
    const auto type = event->type();
    if (type == QEvent::Show && check_.settling()) {
        giveUp_.setRemainingTime(kLongestMs);
        ticks_.start();
    } else if (ticks_.isActive() && !judging_ && type == QEvent::Expose) {
        // Before the paint that follows: a window placed anew is drawn at its new size.
        judgeQueued_ = false;
        judge(false);
    } else if (ticks_.isActive() && !judging_ && (type == QEvent::Move || type == QEvent::Resize)) {
        judgeSoon();
    }
    return QObject::eventFilter(watched, event);
}

void WindowFit::judgeSoon() {
    // Once the events at hand are handled: a window coming on screen hears a Move, a Resize
    // and its Expose in one go, and judging each at once put a dozen round trips to the
    // server before its first paint. The Expose's judgement covers those before it.
    if (std::exchange(judgeQueued_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (std::exchange(judgeQueued_, false) && ticks_.isActive() && !judging_)
                judge(false);
        },
        Qt::QueuedConnection);
}

} // namespace quiz::ui
