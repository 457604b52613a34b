// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Keeps a window laid out in design pixels on its screen: drawn at the user's scale where it
// fits the work area, frame included, else at the largest scale that fits, and centred on the
// work area. Placed before the window first shows, and again whenever its screen changes
// (resolution, scale, work area, the screen itself), wherever the user had put it. Each
// placement is then checked against the window system's own word on the window
// (ScreenFitCheck) until the window stands there, frame included.

#include "placement/x11_window.h"
#include "screen_fit_check.h"

#include <QDeadlineTimer>
#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <functional>
#include <optional>

class QScreen;
class QWidget;

namespace quiz::ui {

class WindowFit final : public QObject {
public:
    // `rescale` redraws the window at a scale: the window's own pixels per design pixel.
    WindowFit(QWidget &window, QSize design, std::function<void(double)> rescale);

    // Picks the scale for the window's screen and centres it there. Call before a show.
    void fitAndPlace();
    // Asked for again at the next show if the screen changed while the window was hidden.
    [[nodiscard]] bool stale() const { return stale_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(bool afterScreenChange);
    void apply(const Placement &placement);
    void askAgain();
    void judge(bool timed);
    void judgeSoon();
    void watch();
    void follow(QScreen *screen);
    void screenChanged();
    [[nodiscard]] QScreen *screen() const;
    [[nodiscard]] std::optional<Seen> seen(const QScreen &screen) const;
    // The frame around the window as drawn, where the window system says; else as drawn
    // around the last window of its kind, or guessed.
    [[nodiscard]] std::optional<FrameMargins>
    drawnFrame(const QScreen &screen, const std::optional<x11::Geometry> &real) const;
    [[nodiscard]] FrameMargins frame(const QScreen &screen) const;

    QWidget &window_;
    std::function<void(double)> rescale_;
    ScreenFitCheck check_;
    double scale_ = 1.0;    // what the window is drawn at
    QTimer ticks_;          // the window system asked again, a fixed interval apart
    QDeadlineTimer giveUp_; // a window manager that never frames the window where asked
    bool judging_ = false;  // a step's own moves and resizes judge nothing
    bool judgeQueued_ = false;
    bool watching_ = false;
    bool stale_ = true;
    QMetaObject::Connection screenSignals_[3];
};

} // namespace quiz::ui
