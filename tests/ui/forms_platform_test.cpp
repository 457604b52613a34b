// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "contrast.h"
#include "ending.h"
#include "forms/form.h"
#include "forms/form_buttons.h"
#include "forms/forms_theme.h"
#include "grab.h"
#include "sample_form.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace quiz::ui;

namespace {

QColor px(const QImage &img, int x, int y) {
    return img.pixelColor(x, y);
}

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

} // namespace

TEST(FormsPlatform, InvertModeShowsTheInverseOfWhatLiesBeneath) {
    struct Case {
        QColor back;
        QColor expected;
    };
    for (const Case &c : {Case{kWhite, kBlack}, Case{kGrey, QColor(63, 63, 63)}}) {
        SampleForm f(c.back);
        const QImage img = shot(f);
        EXPECT_EQ(px(img, 5, 5), c.expected); // inside the panel, border pixel
        EXPECT_EQ(px(img, 0, 0), c.expected); // the top-left corner is inverted too
        EXPECT_EQ(px(img, 99, 119), c.expected);
        EXPECT_EQ(px(img, 100, 5), c.back); // just outside
        EXPECT_EQ(px(img, 5, 120), c.back);
    }
}

TEST(FormsPlatform, StackingOrderFollowsTheListing) {
    SampleForm f;
    const QImage img = shot(f);
    EXPECT_EQ(px(img, 20, 20), kRed);                // listed before the panel: in front
    EXPECT_EQ(px(img, 70, 20), QColor(255, 255, 0)); // listed after: inverted blue
    EXPECT_EQ(px(img, 110, 20), kBlue);              // the part beyond the panel keeps its colour
    EXPECT_EQ(px(img, 70, 100), kBlue);              // line listed first lies over the panel
    EXPECT_EQ(px(img, 120, 101), kBlue);
    EXPECT_EQ(px(img, 20, 45), QColor(255, 55, 255)); // picture behind the panel: inverted green
}

// Both ends belong to a line, whichever way it is drawn, so the four lines of a frame close
// its corners.
TEST(FormsPlatform, LinesCoverBothEndsAndNothingBeyond) {
    struct Case {
        const char *what;
        QPoint from, to;
        int width;
    };
    const Case cases[] = {
        {"left to right", {10, 20}, {50, 20}, 1}, {"right to left", {50, 20}, {10, 20}, 1},
        {"top to bottom", {30, 5}, {30, 45}, 1},  {"bottom to top", {30, 45}, {30, 5}, 1},
        {"3 px, across", {10, 20}, {50, 20}, 3},  {"3 px, upwards", {30, 45}, {30, 5}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Form f({QStringLiteral("frmLine"), QStringLiteral("Линия"), {60, 60}, kWhite, false});
        f.addLine({QStringLiteral("Line1"), c.from, c.to, c.width, kBlue});
        const QImage img = shot(f);
        const QRect along(QPoint(std::min(c.from.x(), c.to.x()), std::min(c.from.y(), c.to.y())),
                          QPoint(std::max(c.from.x(), c.to.x()), std::max(c.from.y(), c.to.y())));
        const int across = c.width / 2;
        const QRect expected = along.height() == 1 ? along.adjusted(0, -across, 0, across)
                                                   : along.adjusted(-across, 0, across, 0);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(px(img, x, y), expected.contains(x, y) ? kBlue : kWhite)
                    << "at " << x << "," << y;
    }
}

TEST(FormsPlatform, TransparentLabelDrawsOnlyItsTextWrappedInsideItsRectangle) {
    SampleForm f;
    const QImage img = shot(f);
    int inkRows = 0;
    for (int y = 120; y < 200; ++y) {
        bool ink = false;
        for (int x = 0; x < 145; ++x) {
            const QColor c = px(img, x, y);
            if (c != kWhite) {
                ink = true;
                EXPECT_TRUE(x >= 10 && x < 130 && y >= 130 && y < 190) << x << "," << y;
            }
        }
        inkRows += ink;
    }
    EXPECT_GT(inkRows, 30); // wrapped onto more than one line of 19-pixel text
}

// Another system's metrics may make a text wider than the design's label: one that takes the
// size of its text grows about its centre and stays on one line; where the text fits, the
// design's rectangle stands.
TEST(FormsPlatform, AutoSizeLabelGrowsAboutItsCentreOnOneLine) {
    Form f({QStringLiteral("frmSizes"), QStringLiteral("Размеры"), {300, 100}});
    const QFont font = designFont("Arial", 14.25);
    const QString text = QStringLiteral("Варианты ответа");
    const QRect design(120, 10, 60, 22);
    Label &grown = f.addLabel({.name = QStringLiteral("Label1"),
                               .rect = design,
                               .caption = text,
                               .textColor = kBlack,
                               .alignment = Qt::AlignHCenter,
                               .font = font,
                               .autoSize = true});
    const QRect roomy(20, 60, 260, 30);
    Label &fits = f.addLabel({.name = QStringLiteral("Label2"),
                              .rect = roomy,
                              .caption = text,
                              .textColor = kBlack,
                              .alignment = Qt::AlignHCenter,
                              .font = font,
                              .autoSize = true});
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    ASSERT_GT(needed, design.width() + 40);

    EXPECT_EQ(fits.bounds(), roomy);
    const QRect r = grown.bounds();
    EXPECT_GE(r.width(), needed);
    EXPECT_LE(std::abs((r.left() + r.right()) - (design.left() + design.right())), 1);
    EXPECT_EQ(r.top(), design.top());

    // All of it drawn, on one line: ink on both sides of the design's rectangle, none below
    // the line.
    const QImage img = shot(f);
    int left = img.width();
    int right = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (px(img, x, y) != kWhite) {
                EXPECT_LT(y, design.top() + QFontMetrics(font).height()) << x << "," << y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_LT(left, design.left() - 10);
    EXPECT_GT(right, design.right() + 10);
    EXPECT_GE(left, r.left());
    EXPECT_LE(right, r.right());

    // A shorter caption gives the design's size back.
    grown.setCaption(QStringLiteral("Да"));
    EXPECT_EQ(grown.bounds(), design);
}

TEST(FormsPlatform, ShapeHeightKeepsTheTopEdge) {
    SampleForm f;
    f.panel->setHeight(60);
    const QImage img = shot(f);
    EXPECT_EQ(px(img, 5, 0), kBlack);
    EXPECT_EQ(px(img, 5, 59), kBlack);
    EXPECT_EQ(px(img, 5, 60), kWhite);
    EXPECT_EQ(f.panel->bounds(), QRect(0, 0, 100, 60));
}

TEST(FormsPlatform, AnswerButtonsSelectExclusivelyAndReallyClear) {
    SampleForm f;
    f.showForm();
    AnswerGroup &g = f.answers;

    // Far right of the button, well beside the one-letter caption.
    QTest::mouseClick(&g.button(0), Qt::LeftButton, {}, QPoint(110, 15));
    EXPECT_TRUE(g.isSelected(0));
    QTest::mouseClick(&g.button(0), Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_TRUE(g.isSelected(0)); // a second click leaves it selected

    QTest::mouseClick(&g.button(2), Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_FALSE(g.isSelected(0));
    EXPECT_TRUE(g.isSelected(2));

    g.clearSelected(2);
    EXPECT_FALSE(g.isSelected(2));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(g.isSelected(i));
    // Exclusivity survives the clearing.
    QTest::mouseClick(&g.button(1), Qt::LeftButton, {}, QPoint(100, 15));
    QTest::mouseClick(&g.button(0), Qt::LeftButton, {}, QPoint(100, 15));
    EXPECT_TRUE(g.isSelected(0));
    EXPECT_FALSE(g.isSelected(1));
    f.hideForm();
}

TEST(FormsPlatform, AnswerButtonsAreOpaqueAndHiddenOnesLeaveNoTrace) {
    SampleForm f;
    QImage img = shot(f);
    // The button at 150,50 lies beyond the panel on white; its corner is window background.
    EXPECT_EQ(px(img, 268, 52), kWhite);
    f.answers.setVisible(1, false);
    img = shot(f);
    for (int y = 50; y < 80; ++y)
        for (int x = 150; x < 270; ++x)
            ASSERT_EQ(px(img, x, y), kWhite) << x << "," << y;
}

TEST(FormsPlatform, PointsBecomePixelsAt96DpiInFacesWithCyrillic) {
    struct Case {
        double points;
        int pixels;
    };
    for (const Case c : {Case{8.25, 11}, Case{9.75, 13}, Case{13.5, 18}, Case{14.25, 19},
                         Case{15.75, 21}, Case{18, 24}, Case{21.75, 29}, Case{30, 40}}) {
        EXPECT_EQ(pointsToPixels(c.points), c.pixels) << c.points;
        const QFont f = designFont("Arial", c.points);
        EXPECT_EQ(f.pixelSize(), c.pixels);
        EXPECT_EQ(QFontInfo(f).pixelSize(), c.pixels);
    }
    for (const char *family : {"Arial", "MS Sans Serif"}) {
        const QString mapped = mappedFamily(family);
        EXPECT_TRUE(QFontDatabase::writingSystems(mapped).contains(QFontDatabase::Cyrillic))
            << family << " -> " << mapped.toStdString();
        EXPECT_EQ(QFontInfo(designFont(family, 10)).family(), mapped);
    }
    EXPECT_EQ(mappedFamily("Arial"), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(designFont("Arial", 18, true).bold());
}

TEST(FormsPlatform, SlotCreatesOnFirstUseRaisesLoadOnceAndCentres) {
    int made = 0;
    FormSlot<SampleForm> slot([&] {
        ++made;
        return std::make_unique<SampleForm>();
    });
    EXPECT_FALSE(slot.exists());
    slot().answers.setCaption(0, QStringLiteral("x")); // touching a control creates it
    EXPECT_TRUE(slot.exists());
    EXPECT_FALSE(slot().isVisible());
    slot().showForm();
    slot().hideForm();
    slot().showForm();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(slot().loads, 1);
    // The frame, the window manager's or the platform's, centred on the work area.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = slot().frameGeometry();
    EXPECT_EQ(slot().size(), QSize(300, 200));
    EXPECT_EQ(frame.topLeft(), QPoint(work.x() + (work.width() - frame.width()) / 2,
                                      work.y() + (work.height() - frame.height()) / 2));
    EXPECT_EQ(slot().answers.button(0).text(), QStringLiteral("x")); // hide keeps values
    slot().hideForm();
}

TEST(FormsPlatform, ClosingOneWindowEndsTheProgramClosingEveryWindow) {
    SampleForm a, b, c;
    a.showForm();
    b.showForm();
    c.showForm();
    c.hideForm(); // made and shown once, hidden now
    Ending ending;
    a.close(); // as through the frame
    EXPECT_EQ(ending.ends, 1);
    EXPECT_TRUE(ending.closedEveryWindow());
    EXPECT_TRUE(ending.closed.count(&c)) << "the hidden window is closed too";
}

// Return and Enter press a button as Space does: down on the press, clicked on the release,
// so a window the click opens comes after the key. A press whose release goes elsewhere, or
// never comes, presses nothing.
TEST(FormsPlatform, PushButtonsActOnTheReleaseOfReturnEnterAndSpace) {
    SampleForm f;
    f.showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f)); // focus moves only in the active window
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier},
                {Qt::Key_Enter, Qt::KeypadModifier},
                {Qt::Key_Space, Qt::NoModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        clicked.clear();
        f.button->setFocus();
        QTest::keyPress(f.button, k.key, k.modifiers);
        EXPECT_TRUE(f.button->isDown());
        EXPECT_EQ(clicked.count(), 0) << "clicked on the press";
        QTest::keyRelease(f.button, k.key, k.modifiers);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_FALSE(f.button->isDown());

        QTest::keyPress(f.button, k.key, k.modifiers);
        f.answers.button(0).setFocus(); // Tab, or a click elsewhere, while the key is down
        EXPECT_FALSE(f.button->isDown());
        QTest::keyRelease(&f.answers.button(0), k.key, k.modifiers);
        f.button->setFocus();
        QTest::keyRelease(f.button, k.key, k.modifiers);
        EXPECT_EQ(clicked.count(), 1) << "a press that lost the focus clicked";
    }
    f.button->setFocus();
    QTest::keyPress(f.button, Qt::Key_Return);
    f.button->hide();
    EXPECT_FALSE(f.button->isDown()) << "left down while hidden";
    f.button->show();
    f.button->setFocus();
    QTest::keyRelease(f.button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1) << "clicked by a release after it was hidden";
    f.hideForm();
}

namespace {
using quiz::test::contrast;
using quiz::test::luminance;
} // namespace

// On a washed-out projector a pale frame vanishes: the push button's frame on each window's
// background and the answer circle on its white reach 3:1 on every side, and a chosen answer
// differs from the others by a solid disc, not a dot.
TEST(FormsPlatform, ControlBoundariesStandOutAndTheChosenAnswerIsPlain) {
    initPlatform(*qApp);
    for (const QColor back : {kWhite, QColor(181, 205, 255), kGrey}) {
        SampleForm f(back);
        f.answers.button(1).setChecked(true);
        const QImage img = shot(f);
        auto strongest = [&](QColor against, QPoint from, QPoint step, int n) {
            double best = 1;
            for (int i = 0; i < n; ++i)
                best = std::max(
                    best,
                    contrast(px(img, from.x() + step.x() * i, from.y() + step.y() * i), against));
            return best;
        };
        // Button at 200,160, 90 x 30: across the middle of each edge, 3 pixels deep.
        const std::pair<const char *, double> edges[] = {
            {"top", strongest(back, {245, 160}, {0, 1}, 3)},
            {"bottom", strongest(back, {245, 187}, {0, 1}, 3)},
            {"left", strongest(back, {200, 175}, {1, 0}, 3)},
            {"right", strongest(back, {287, 175}, {1, 0}, 3)},
        };
        for (const auto &[edge, ratio] : edges)
            EXPECT_GE(ratio, 3.0) << "button " << edge << " edge on " << back.name().toStdString();

        // The circles: answer 0 (not chosen) at 150,10 and answer 1 (chosen) at 150,50, each
        // 30 high; the circle lies in the first 20 columns.
        auto circle = [&](int top) {
            struct {
                QRect box; // of the pixels at 3:1 or more on white
                int solid; // pixels near black
            } c{{}, 0};
            for (int y = top; y < top + 30; ++y)
                for (int x = 150; x < 170; ++x) {
                    const QColor p = px(img, x, y);
                    if (contrast(p, kWhite) >= 3.0)
                        c.box |= QRect(x, y, 1, 1);
                    c.solid += luminance(p) < luminance(QColor(48, 48, 48));
                }
            return c;
        };
        const auto open = circle(10), chosen = circle(50);
        ASSERT_GE(open.box.width(), 11) << back.name().toStdString();
        ASSERT_EQ(open.box.size(), chosen.box.size());
        const QPoint mid = open.box.center();
        EXPECT_GE(strongest(kWhite, {open.box.left(), mid.y()}, {0, 1}, 1), 3.0);
        EXPECT_GE(strongest(kWhite, {open.box.right(), mid.y() - 1}, {0, 1}, 3), 3.0);
        EXPECT_GE(strongest(kWhite, {mid.x() - 1, open.box.top()}, {1, 0}, 3), 3.0);
        EXPECT_GE(strongest(kWhite, {mid.x() - 1, open.box.bottom()}, {1, 0}, 3), 3.0);
        EXPECT_EQ(px(img, mid.x(), mid.y()), kWhite);
        EXPECT_EQ(open.solid, 0);
        EXPECT_GE(chosen.solid, 20);
    }
}
