// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Keeps a window laid out in design pixels on its screen: drawn at the user's scale where it
// fits the work area, frame included, else at the largest scale that fits, and centred on the
// work area. Chosen before the window first shows, and again whenever its screen changes
// (resolution, scale, work area, the screen itself) or its frame turns out other than assumed.
// On X the window's place is then checked against the server's own word until the window
// manager has framed it where it was asked to go.

#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include "placement/x11_window.h"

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
    struct Plan {
        double scale;    // the window's own pixels per design pixel
        QPoint clientAt; // where its client area goes
    };
    [[nodiscard]] Plan plan(const QScreen &screen, const QMargins &frame) const;
    void startChecking();
    void check(bool tick); // tick: from the timer, not from an event
    void watch();
    void follow(QScreen *screen);
    void screenChanged();
    [[nodiscard]] QScreen *screen() const;
    // The frame around the window, in the screen's pixels: as drawn, where known yet...
    [[nodiscard]] std::optional<QMargins>
    drawnFrame(const QScreen &screen, const std::optional<x11::Placement> &real) const;
    // ...or as drawn around the last window of its kind, or guessed.
    [[nodiscard]] QMargins frame(const QScreen &screen) const;

    QWidget &window_;
    QSize design_;
    std::function<void(double)> rescale_;
    double scale_ = 1.0;
    QMargins assumedFrame_; // what the last placement took the frame to be
    QPoint asked_;          // where the client area was last asked to go
    bool settling_ = false; // not there yet, as far as the window has heard
    int retries_ = 0;
    QTimer checks_; // on X: the server asked where the window is, till it is framed there
    int checksLeft_ = 0;
    int steadyChecks_ = 0;
    bool checking_ = false; // a check's own moves and resizes start none
    QSize lastSize_;        // the client area's size at the last check, in screen pixels
    QSize trim_{0, 0};      // taken off the work area where the window manager enlarged the window
    bool watching_ = false;
    bool onX_ = false; // the X server can be asked where the window is
    bool stale_ = true;
    QMetaObject::Connection screenSignals_[3];
};

} // namespace quiz::ui
