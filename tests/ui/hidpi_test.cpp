// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows on a 200 % screen: this binary sets QT_SCALE_FACTOR=2, so every window
// has twice as many device pixels each way, and what it shows must be drawn at that
// resolution, not a 1x picture scaled up: lines land on exactly two device pixels where the
// 1x pixel was, the graph and the text have detail finer than a layout pixel.
#include "form_controls.h"
#include "layout_checks.h"
#include "pictures/pictures.h"
#include "windows/program.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quiz;
using namespace quiz::ui;

namespace {

// Before main constructs the QApplication; an explicit setting from outside wins.
const bool kScaled = [] { return setenv("QT_SCALE_FACTOR", "2", 0) == 0; }();

QImage shot(QWidget &w) {
    QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img.devicePixelRatio(), 2.0);
    return img;
}

// Device pixels of one row (or column) from a logical point, one device pixel a step.
std::vector<QRgb> row(const QImage &img, QPoint logical, int from, int to) {
    std::vector<QRgb> out;
    for (int dx = from; dx <= to; ++dx)
        out.push_back(img.pixel(2 * logical.x() + dx, 2 * logical.y()));
    return out;
}
std::vector<QRgb> column(const QImage &img, QPoint logical, int from, int to) {
    std::vector<QRgb> out;
    for (int dy = from; dy <= to; ++dy)
        out.push_back(img.pixel(2 * logical.x(), 2 * logical.y() + dy));
    return out;
}

// 2 x 2 device blocks, one per layout pixel, whose four pixels differ: none at all in a 1x
// picture scaled up.
int finerThanALayoutPixel(const QImage &img, const QRect &logical) {
    int blocks = 0;
    for (int y = logical.top(); y <= logical.bottom(); ++y)
        for (int x = logical.left(); x <= logical.right(); ++x) {
            const QRgb a = img.pixel(2 * x, 2 * y);
            blocks += a != img.pixel(2 * x + 1, 2 * y) || a != img.pixel(2 * x, 2 * y + 1) ||
                      a != img.pixel(2 * x + 1, 2 * y + 1);
        }
    return blocks;
}

int exactly(const QImage &img, const QRect &logical, QRgb colour) {
    int n = 0;
    const QRect device(logical.topLeft() * 2, logical.size() * 2);
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

// Opaque, as every pixel of an RGB32 grab.
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

} // namespace

TEST(HighDpi, EveryWindowIsTwiceItsSizeWithTheLayoutUnchanged) {
    ASSERT_TRUE(kScaled);
    Program p;
    p.start();
    ASSERT_EQ(p.frmWelcome().devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 did not take";
    Controls(p.frmWelcome()).button(u"Command1").click();
    struct Case {
        Form *form;
        QSize design;
    };
    for (const Case &c : {Case{&p.frmWelcome(), {640, 480}}, Case{&p.frmTest(), {914, 632}},
                          Case{&p.frmResults(), {649, 480}}}) {
        SCOPED_TRACE(c.form->objectName().toStdString());
        EXPECT_EQ(c.form->size(), c.design);
        EXPECT_EQ(shot(*c.form).size(), c.design * 2);
    }
    EXPECT_EQ(Controls(p.frmWelcome()).button(u"Command1").geometry(), QRect(264, 312, 121, 33));
    EXPECT_EQ(Controls(p.frmTest()).answer(3).geometry(), QRect(608, 280, 265, 65));
    EXPECT_EQ(Controls(p.frmResults()).button(u"Command2").geometry(), QRect(456, 408, 137, 41));
}

TEST(HighDpi, LinesAndEdgesLandOnExactlyTwoDevicePixels) {
    Program p;
    p.start();
    const QRgb back = qRgb(181, 205, 255);
    const QImage welcome = shot(p.frmWelcome());
    // Line2, 1 px at x = 104: device columns 208 and 209, nothing blurred either side.
    EXPECT_EQ(row(welcome, {104, 350}, -2, 3),
              (std::vector<QRgb>{back, back, kBlack, kBlack, back, back}));
    // Line13, 1 px at y = 16.
    EXPECT_EQ(column(welcome, {300, 16}, -2, 3),
              (std::vector<QRgb>{back, back, kBlack, kBlack, back, back}));

    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    const QImage test = shot(t);
    // Line2, 3 px wide centred on x = 24: six device columns 46..51.
    const QRgb blue = qRgb(87, 117, 238);
    EXPECT_EQ(row(test, {24, 200}, -4, 5), (std::vector<QRgb>{kWhite, kWhite, blue, blue, blue,
                                                              blue, blue, blue, kWhite, kWhite}));
    // The inverted panel's left edge at x = 600.
    EXPECT_EQ(row(test, {600, 300}, -2, 1), (std::vector<QRgb>{kWhite, kWhite, kBlack, kBlack}));

    for (int n = 1; n < 5; ++n)
        Controls(t).button(u"Command1").click();
    const QImage results = shot(p.frmResults());
    // The column divider Line10 at x = 96, between two cells.
    const QRgb cell = roleColor(ColorRole::ActiveBorder).rgb();
    EXPECT_EQ(row(results, {96, 260}, -2, 3),
              (std::vector<QRgb>{cell, cell, kBlack, kBlack, cell, cell}));
}

TEST(HighDpi, GraphAndTextAreDrawnAtDeviceResolution) {
    Program p;
    p.start();
    const QImage welcome = shot(p.frmWelcome());
    // The title: white glyphs on their own back, with edges finer than a layout pixel.
    const QRect title(16, 24, 617, 41);
    EXPECT_GT(exactly(welcome, title, kWhite), 2000);
    EXPECT_GT(finerThanALayoutPixel(welcome, title), 300);

    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    for (int n = 1; n < 4; ++n)
        Controls(t).button(u"Command1").click(); // question 4: the graph
    const QImage test = shot(t);
    const QRect question(40, 88, 391, 60);
    EXPECT_GT(exactly(test, question, kBlack), 1500) << "full-contrast text";
    EXPECT_GT(finerThanALayoutPixel(test, question), 500);

    const QRect graph(216, 168, 360, 359);
    EXPECT_GT(finerThanALayoutPixel(test, graph), 800) << "curve and labels drawn at 2x";
    // A grid line, 1 px at picture column 202 (x = 1), is exactly two device columns wide.
    const QRgb grid = qRgb(205, 205, 205);
    const int column = qRound(graphPixel(1, 0).x());
    EXPECT_EQ(row(test, {graph.left() + column, graph.top() + 100}, -2, 3),
              (std::vector<QRgb>{kWhite, kWhite, grid, grid, kWhite, kWhite}));

    const QImage &picture = graphPicture(2.0);
    EXPECT_EQ(picture.size(), QSize(720, 718));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
}

TEST(HighDpi, TheIconHasItsOwnPixelsAtTwiceEachSize) {
    const QIcon &icon = windowIcon();
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        const QImage device =
            icon.pixmap(QSize(size, size), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(device.size(), QSize(size * 2, size * 2));
        QImage designed = iconImage(size * 2);
        designed.setDevicePixelRatio(2.0);
        EXPECT_EQ(device, designed) << "the design at that size, not a smaller one scaled up";
    }
}

// The keyboard's focus frame stays dotted: a wide pen with square caps closes its gaps into
// a solid line, which reads as a border rather than as the focus.
TEST(HighDpi, TheFocusFrameIsDottedInWholeDevicePixels) {
    Program p;
    p.start();
    FrmWelcome &w = p.frmWelcome();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab); // the keyboard is used: cues shown
    const QRect start = Controls(w).button(u"Command1").geometry();
    const QImage img = shot(w);
    // The frame's top edge, 3 logical pixels inside the button: two device rows.
    for (int dy = 0; dy < 2; ++dy) {
        int dark = 0;
        int changes = 0;
        bool last = false;
        const int y = 2 * (start.top() + 3) + dy;
        const int from = 2 * (start.left() + 8);
        const int to = 2 * (start.right() - 8);
        for (int x = from; x <= to; ++x) {
            const bool ink = qGray(img.pixel(x, y)) < 96;
            dark += ink;
            changes += x > from && ink != last;
            last = ink;
        }
        const int length = to - from + 1;
        EXPECT_NEAR(dark, length / 2, length / 10) << "row " << dy;
        EXPECT_GE(changes, length / 3) << "row " << dy; // dots two device pixels long
    }
}

// At 200 % on a screen with room, every text of every window and question fits its place and
// shows against what lies behind it.
TEST(HighDpi, EveryTextFitsAndShows) {
    Program p;
    expectEveryWindowsTextsShown(p);
}
