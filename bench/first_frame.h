// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace bench {

// Watches one top-level widget under xcb. When its first paint has been flushed, makes a
// round trip to the X server (so the server has drawn the frame), reports the moment, checks
// one pixel of the window on the server against `expected`, and quits the event loop.
// `extra`, if given, adds words to the report; it is asked once the frame is out.
// Exits with status 3 if the pixel is wrong, 4 if the platform is not xcb.
class FirstFrameWatch final : public QObject {
    Q_OBJECT
public:
    FirstFrameWatch(QWidget &window, QPoint probe, QColor expected,
                    std::function<QString()> extra = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameFlushed();

    QWidget &window_;
    QPoint probe_;
    QColor expected_;
    std::function<QString()> extra_;
    bool seen_ = false;
};

} // namespace bench
