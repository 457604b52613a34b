// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "printers.h"

#include <QImage>
#include <QWidget>

// What the widget shows, in one plain pixel format at ratio 1, ready to compare.
inline QImage shot(QWidget &w) {
    QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1.0);
    return img;
}
