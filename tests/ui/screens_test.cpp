// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows on the screens classrooms have, side by side on one offscreen desktop (its
// screens are in screens.json): each window fits its screen, frame included, at the user's
// scale where it can and smaller where it cannot, centred there; moved to another screen, it
// is fitted to that one.
#include "form_controls.h"
#include "layout_checks.h"
#include "windows/program.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace quiz::ui;

namespace {

QScreen *screenNamed(const char *name) {
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    ADD_FAILURE() << "no screen " << name << " (see screens.json)";
    return QGuiApplication::primaryScreen();
}

void putOn(Form &form, QScreen *screen) {
    form.winId();
    form.windowHandle()->setScreen(screen);
}

// What the screen shows of the window: its client area in the screen's own pixels.
QSize onScreen(const Form &form) {
    const qreal dpr = form.windowHandle()->screen()->devicePixelRatio();
    return {static_cast<int>(std::lround(form.width() * dpr)),
            static_cast<int>(std::lround(form.height() * dpr))};
}

// The frame, the platform's, lies wholly in the work area, centred where it has room (to a
// pixel either way at 150 %, where Qt rounds the frame's place to its own pixels).
void expectCentredInside(const Form &form) {
    const QRect work = form.windowHandle()->screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(work.contains(frame)) << "frame " << testing::PrintToString(frame) << " work area "
                                      << testing::PrintToString(work);
    EXPECT_LE(std::abs((frame.left() - work.left()) - (work.right() - frame.right())), 2);
    EXPECT_LE(std::abs((frame.top() - work.top()) - (work.bottom() - frame.bottom())), 2);
}

} // namespace

TEST(Screens, EachWindowAtTheScaleThatFitsItsScreen) {
    struct Row {
        const char *screen;           // size and the user's scale: screens.json
        QSize welcome, test, results; // client areas, in screen pixels
    };
    const Row rows[] = {
        {"desk", {640, 480}, {914, 632}, {649, 480}},          // 1280x1024, 100 %
        {"projector", {640, 480}, {796, 550}, {649, 480}},     // 800x600: below 1
        {"laptop150", {960, 720}, {1101, 762}, {974, 720}},    // 1366x768 at 150 %
        {"portrait", {640, 480}, {764, 528}, {649, 480}},      // 768x1366
        {"fullhd200", {1280, 960}, {1548, 1070}, {1298, 960}}, // 1920x1080 at 200 %
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.screen);
        Program p;
        putOn(p.frmWelcome(), screenNamed(row.screen));
        putOn(p.frmTest(), screenNamed(row.screen));
        putOn(p.frmResults(), screenNamed(row.screen));
        p.frmWelcome().showForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.frmWelcome()));
        EXPECT_EQ(onScreen(p.frmWelcome()), row.welcome);
        expectCentredInside(p.frmWelcome());
        Controls(p.frmWelcome()).button(u"Command1").click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.frmTest()));
        EXPECT_EQ(onScreen(p.frmTest()), row.test);
        expectCentredInside(p.frmTest());
        for (int i = 0; i < 5; ++i)
            Controls(p.frmTest()).button(u"Command1").click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.frmResults()));
        EXPECT_EQ(onScreen(p.frmResults()), row.results);
        expectCentredInside(p.frmResults());
        p.frmResults().hideForm();
    }
}

// Below its design scale a window is its design, every control in proportion: the advance
// button where the design has it, scaled, and as wide as its caption needs.
TEST(Screens, BelowTheDesignScaleEveryControlKeepsItsPlace) {
    Program p;
    putOn(p.frmWelcome(), screenNamed("projector"));
    putOn(p.frmTest(), screenNamed("projector"));
    p.frmWelcome().showForm();
    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &test = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&test));
    const double k = test.scale();
    ASSERT_LT(k, 1.0);
    auto scaled = [k](QRect r) {
        return QRect(QPoint(qRound(r.left() * k), qRound(r.top() * k)),
                     QPoint(qRound((r.right() + 1) * k) - 1, qRound((r.bottom() + 1) * k) - 1));
    };
    EXPECT_EQ(Controls(test).button(u"Command1").geometry(), scaled({32, 496, 145, 41}));
    EXPECT_EQ(Controls(test).answer(0).geometry(), scaled({608, 88, 265, 57}));
    // The answer panel, black, ends at its scaled bottom edge (353 on question 1).
    const QImage img = test.grab().toImage();
    const int x = qRound(604 * k);
    EXPECT_EQ(img.pixelColor(x, qRound(350 * k)), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(x, qRound(357 * k)), QColor(255, 255, 255));
    // The advance caption is drawn inside its button, smaller.
    const QRect button = Controls(test).button(u"Command1").geometry();
    int ink = 0;
    for (int y = button.top() + 4; y < button.bottom() - 4; ++y)
        for (int xx = button.left() + 4; xx < button.right() - 4; ++xx)
            ink += img.pixelColor(xx, y).value() < 100;
    EXPECT_GT(ink, 60);
    // A screen reader finds the painted number label where the screen shows it.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&test);
    ASSERT_NE(window, nullptr);
    QRect number;
    for (int i = 0; i < window->childCount(); ++i)
        if (QAccessibleInterface *c = window->child(i);
            c && c->role() == QAccessible::StaticText &&
            c->text(QAccessible::Name).startsWith(QStringLiteral("Вопрос")))
            number = c->rect();
    EXPECT_EQ(number, scaled({40, 48, 169, 33}).translated(test.mapToGlobal(QPoint(0, 0))));
    p.frmTest().hideForm();
}

// A monitor unplugged: the window goes to the screen left, and is fitted and centred there.
TEST(Screens, AWindowMovedToASmallerScreenIsFittedAgain) {
    Program p;
    putOn(p.frmWelcome(), screenNamed("desk"));
    p.frmWelcome().showForm();
    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &test = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&test));
    ASSERT_EQ(onScreen(test), QSize(914, 632));
    // Wherever the user had dragged it, however large they had made it.
    test.setGeometry(QRect(1100, 900, 1000, 700));
    test.windowHandle()->setScreen(screenNamed("projector"));
    EXPECT_EQ(onScreen(test), QSize(796, 550));
    expectCentredInside(test);
    test.setGeometry(QRect(1900, -100, 900, 600));
    test.windowHandle()->setScreen(screenNamed("desk"));
    EXPECT_EQ(onScreen(test), QSize(914, 632));
    expectCentredInside(test);
    test.hideForm();
}

// On each screen, at the scale it gives the windows, every text of every window and question
// fits its place and shows against what lies behind it.
class TextsOnScreen : public testing::TestWithParam<const char *> {};

TEST_P(TextsOnScreen, EveryTextFitsAndShows) {
    Program p;
    putOn(p.frmWelcome(), screenNamed(GetParam()));
    putOn(p.frmTest(), screenNamed(GetParam()));
    putOn(p.frmResults(), screenNamed(GetParam()));
    expectEveryWindowsTextsShown(p);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextsOnScreen,
                         testing::Values("desk", "projector", "laptop150", "portrait", "fullhd200"),
                         [](const testing::TestParamInfo<const char *> &param) {
                             return std::string(param.param);
                         });
