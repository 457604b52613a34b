// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "first_frame.h"

#include "frame_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace bench {

FirstFrameWatch::FirstFrameWatch(QWidget &window, QPoint probe, QColor expected,
                                 std::function<QString()> extra)
    : window_(window)
    , probe_(probe)
    , expected_(expected)
    , extra_(std::move(extra)) {
    window_.installEventFilter(this);
}

bool FirstFrameWatch::eventFilter(QObject *watched, QEvent *event) {
    if (!seen_ && watched == &window_ && event->type() == QEvent::Paint) {
        seen_ = true;
        // The paint runs now and its flush to the server follows in the same pass of the
        // repaint manager; a queued call runs only after both.
        QMetaObject::invokeMethod(this, &FirstFrameWatch::frameFlushed, Qt::QueuedConnection);
    }
    return false;
}

void FirstFrameWatch::frameFlushed() {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::fputs("first frame: not on xcb\n", stderr);
        std::exit(4);
    }
    xcb_connection_t *c = x11->connection();
    // The server handles requests in order: once this reply is in, the image is drawn.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const long long frameNs = monotonicNs();

    const auto window = static_cast<xcb_window_t>(window_.winId());
    xcb_get_image_reply_t *img = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(probe_.x()),
                      static_cast<int16_t>(probe_.y()), 1, 1, ~0U),
        nullptr);
    QColor got;
    if (img && xcb_get_image_data_length(img) >= 3) {
        const uint8_t *px = xcb_get_image_data(img); // BGRX at depth 24
        got = QColor(px[2], px[1], px[0]);
    }
    std::free(img);

    reportFrame(frameNs, extra_ ? qPrintable(extra_()) : "");
    if (got != expected_) {
        std::fprintf(stderr, "first frame: pixel (%d,%d) is %s, expected %s\n", probe_.x(),
                     probe_.y(), qPrintable(got.name()), qPrintable(expected_.name()));
        std::exit(3);
    }
    QCoreApplication::exit(0);
}

} // namespace bench
