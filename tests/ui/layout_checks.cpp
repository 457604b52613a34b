// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout_checks.h"

#include "contrast.h"
#include "form_controls.h"
#include "windows/program.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quiz::ui {

namespace {

// Ink against what lies under it, as a contrast ratio: low enough for the design's faintest
// text, the welcome title's white on light blue; a text drawn over its own colour or hidden
// under a shape has none.
constexpr double kLeastContrast = 1.4;
// Of a label's own ink, what may be lost to antialiased edges over another colour.
constexpr double kLeastShown = 0.97;

using test::contrast;

QImage window(Form &form) {
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The label alone, painted as the window paints it, on a clear image of the window's size.
QImage alone(const Form &form, const Label &label, const QSize &pixels, qreal dpr) {
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (form.scale() != 1.0)
        p.scale(form.scale(), form.scale());
    label.paint(p);
    return img;
}

QRect devicePixels(const QRect &windowRect, qreal dpr) {
    return QRectF(windowRect.x() * dpr, windowRect.y() * dpr, windowRect.width() * dpr,
                  windowRect.height() * dpr)
        .toAlignedRect();
}

// Where the two pictures of the window differ inside `area`: the text's ink as shown.
struct Ink {
    int pixels = 0;
    double contrast = 1.0; // the strongest, between the two pictures
};

Ink inkBetween(const QImage &with, const QImage &without, const QRect &area) {
    Ink ink;
    const QRect r = area.intersected(with.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (const QRgb a = with.pixel(x, y), b = without.pixel(x, y); a != b) {
                ++ink.pixels;
                ink.contrast = std::max(ink.contrast, contrast(a, b));
            }
    return ink;
}

void expectLabelShown(Form &form, Label &label, const QImage &with, const std::string &where) {
    SCOPED_TRACE(label.name().toStdString() + " «" + label.caption().toStdString() + "»");
    const qreal dpr = form.devicePixelRatioF();
    const QSize pixels = with.size();
    const QString caption = label.caption();
    const QImage own = alone(form, label, pixels, dpr);
    label.setCaption(QString());
    const QImage back = alone(form, label, pixels, dpr);
    const QImage without = window(form);
    label.setCaption(caption);

    // The label's own ink: where its text changes what the label alone paints.
    const QRect box = devicePixels(form.toWindow(label.bounds()), dpr).adjusted(-1, -1, 1, 1);
    int ownInk = 0;
    int shown = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            if (own.pixel(x, y) == back.pixel(x, y))
                continue;
            ++ownInk;
            shown += with.pixel(x, y) != without.pixel(x, y);
        }
    ASSERT_GT(ownInk, 0) << where << ": the text paints nothing";
    // Painting cuts a text off at its rectangle, so what it would need is asked of the layout.
    // A pixel's slack: the layout rounds its lines' heights up, and the last line's spare
    // pixel below the descenders holds no ink (the rules on the welcome window need a little
    // more than their 65); a line cut or wrapped past the rectangle needs a whole line more.
    const QRectF needs = label.textBounds();
    EXPECT_TRUE(QRectF(label.bounds()).adjusted(-1, -1, 1, 1).contains(needs))
        << where << ": the text needs " << testing::PrintToString(needs.toAlignedRect())
        << ", more than its rectangle " << testing::PrintToString(label.bounds())
        << ": lines are cut or wrapped past it";
    // A label too low for two lines of its font is a one-line label: a wrapped text would
    // be squeezed into it, its second line cut (a table cell a little narrower).
    const QFontMetricsF metrics(label.font());
    if (label.bounds().height() < 2 * metrics.lineSpacing()) {
        EXPECT_LT(needs.height(), 1.5 * metrics.lineSpacing())
            << where << ": the one-line text wraps in " << testing::PrintToString(label.bounds());
    }
    EXPECT_GE(shown, ownInk * kLeastShown)
        << where << ": " << shown << " of the " << ownInk
        << " pixels of its ink show: it lies under something or in the colour beneath it";
    const Ink ink = inkBetween(with, without, box);
    EXPECT_GE(ink.contrast, kLeastContrast)
        << where << ": the text does not stand out from what lies under it (" << ink.pixels
        << " pixels differ)";
}

void expectButtonShown(Form &form, QAbstractButton &button, const QImage &with,
                       const std::string &where) {
    SCOPED_TRACE(button.objectName().toStdString() + " «" + button.text().toStdString() + "»");
    // Drawn at its design size, through the window's scale: the caption the style lays out
    // there must fit it, on one line.
    const QSize design = form.designSize(button);
    const QSize needs = button.sizeHint();
    EXPECT_LE(needs.width(), design.width()) << where << ": the caption is cut";
    EXPECT_LE(needs.height(), design.height()) << where << ": the caption is cut";
    const QString caption = button.text();
    button.setText(QString());
    const QImage without = window(form);
    button.setText(caption);
    const Ink ink =
        inkBetween(with, without, devicePixels(button.geometry(), form.devicePixelRatioF()));
    EXPECT_GT(ink.pixels, 0) << where << ": the caption does not show";
    EXPECT_GE(ink.contrast, kLeastContrast)
        << where << ": the caption does not stand out from the button (" << ink.pixels
        << " pixels differ)";
}

int shownAnswers(const FrmTest &test) {
    int n = 0;
    for (int i = 0; i < 5; ++i)
        n += Controls(test).answer(i).isVisible();
    return n;
}

// Whether the window came on screen within a generous time. Qt's test library is not needed
// for it, so the checks also run where Qt is built without it (the Windows build under Wine).
bool exposed(QWidget &w) {
    const QDeadlineTimer deadline(30'000);
    while (!(w.windowHandle() && w.windowHandle()->isExposed())) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace

void expectTextsShown(Form &form, const std::string &where) {
    const QImage with = window(form);
    for (const auto &item : form.items())
        if (auto *label = dynamic_cast<Label *>(item.get());
            label && label->isVisible() && !label->caption().isEmpty())
            expectLabelShown(form, *label, with, where);
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>())
        if (button->isVisible() && !button->text().isEmpty())
            expectButtonShown(form, *button, with, where);
}

void expectEveryWindowsTextsShown(Program &p) {
    FrmWelcome &welcome = p.frmWelcome();
    welcome.showForm();
    ASSERT_TRUE(exposed(welcome));
    expectTextsShown(welcome, "frmWelcome");
    Controls(welcome).button(u"Command1").click();
    FrmTest &test = p.frmTest();
    ASSERT_TRUE(exposed(test));
    for (int n = 1; n <= 5; ++n) {
        // Right and wrong answers in turn, so the results show both verdicts.
        Controls(test).answer(n % shownAnswers(test)).click();
        expectTextsShown(test, "frmTest, question " + std::to_string(n));
        Controls(test).button(u"Command1").click();
    }
    FrmResults &results = p.frmResults();
    ASSERT_TRUE(exposed(results));
    expectTextsShown(results, "frmResults");
    results.hideForm();
}

} // namespace quiz::ui
