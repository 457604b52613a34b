// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole test taken with the keyboard alone: key events go to the focus window, as a real
// keyboard's do, from the welcome window to Exit.
#include "contrast.h"
#include "form_controls.h"
#include "forms/forms_ending.h"
#include "grab.h"
#include "windows/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace quiz;
using namespace quiz::ui;

namespace {

// Names as std::string, so that a failure prints them readably.
std::string focused() {
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : std::string();
}

std::string answerName(int index) {
    return "optVar(" + std::to_string(index) + ")";
}

std::vector<int> selected(const FrmTest &t) {
    std::vector<int> out;
    for (int i = 0; i < kAnswerButtons; ++i)
        if (t.answerSelected(i))
            out.push_back(i);
    return out;
}

// The dark pixels of a focus frame's top edge, one row inside the control.
int frameDots(QWidget &w) {
    QImage img = w.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1.0);
    const QRect g(w.mapTo(w.window(), QPoint(0, 0)), w.size());
    const int y = g.top() + (qobject_cast<AnswerButton *>(&w) ? 1 : 3);
    int dark = 0;
    for (int x = g.left() + g.width() / 4; x < g.right() - 4; ++x)
        dark += qGray(img.pixel(x, y)) < 64;
    return dark;
}

// What a focus cue adds to a control: the pixels that differ from the control unfocused, and
// the weakest contrast of one of them against what it covers.
struct Cue {
    int pixels = 0;
    double weakestContrast = 0;
};

Cue cueBetween(const QImage &focused, const QImage &unfocused) {
    Cue cue;
    cue.weakestContrast = 21;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QRgb a = focused.pixel(x, y);
            const QRgb b = unfocused.pixel(x, y);
            if (a == b)
                continue;
            ++cue.pixels;
            cue.weakestContrast = std::min(cue.weakestContrast, test::contrast(a, b));
        }
    }
    return cue;
}

// The control grabbed without the focus, then with it again.
QImage unfocusedShot(QWidget &w) {
    w.clearFocus();
    const QImage img = shot(w);
    w.setFocus(Qt::TabFocusReason);
    return img;
}

class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        setProgramEnd([this] { ended = true; });
    }
    void TearDown() override { setProgramEnd({}); }

    // Where a keyboard's keys go: the focus of the window that has the keyboard. Time
    // stamped as a hand presses keys, a second apart: a press within the double-click
    // interval of an advance would be taken for part of it (tested on its own below).
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        keyAfter(1000, k, modifiers);
    }
    // A key pressed `ms` after the last one went down, held 80 ms.
    static void keyAfter(int ms, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(QGuiApplication::focusWindow(), nullptr) << "no window has the keyboard";
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the focus";
        const QString text = k == Qt::Key_Space    ? QStringLiteral(" ")
                             : k == Qt::Key_Return ? QStringLiteral("\r")
                             : k == Qt::Key_Tab    ? QStringLiteral("\t")
                                                   : QString();
        handClock += static_cast<quint64>(ms);
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        press.setTimestamp(handClock);
        QApplication::sendEvent(target, &press);
        // Let go where the focus is now: Tab has moved it, as on a real keyboard.
        QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
        release.setTimestamp(handClock + 80);
        if (QWidget *now = QApplication::focusWidget())
            QApplication::sendEvent(now, &release);
    }
    static inline quint64 handClock = 1'000'000;

    static void keys(Qt::Key k, int times) {
        for (int i = 0; i < times; ++i)
            key(k);
    }

    bool ended = false;
};

struct Step {
    std::vector<Qt::Key> keys; // from answer 0, which has the focus when the question comes up
    std::vector<int> selected; // afterwards
    Qt::Key press;             // on the advance button, once Tab has brought the focus there
    const char *verdict;
};

} // namespace

TEST_F(Keyboard, WholeTestFromWelcomeToExitWithKeysAlone) {
    Program p;
    p.start();
    FrmWelcome &w = p.frmWelcome();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(focused(), "Command1"); // Start has the focus, not yet drawn
    EXPECT_EQ(frameDots(Controls(w).button(u"Command1")), 0);
    key(Qt::Key_Space);

    FrmTest &t = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    EXPECT_FALSE(w.isVisible());

    // Space chooses the focused answer; an arrow moves the focus and chooses where it goes.
    const Step steps[] = {
        {{Qt::Key_Space, Qt::Key_Down, Qt::Key_Up}, {0}, Qt::Key_Return, "верно"},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Up}, {1}, Qt::Key_Space, "верно"},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {3}, Qt::Key_Return, "неверно"},
        {{Qt::Key_Down, Qt::Key_Space, Qt::Key_Left, Qt::Key_Right}, {1}, Qt::Key_Return, "верно"},
        {{Qt::Key_Space, Qt::Key_Down}, {1}, Qt::Key_Return, "неверно"},
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Question &q = question(n);
        const Step &step = steps[n - 1];
        ASSERT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № %1").arg(n));
        EXPECT_EQ(focused(), answerName(0));
        EXPECT_TRUE(selected(t).empty()); // the focus alone chooses nothing
        if (n == 1) {
            // Opened by a key: drawn before any key is pressed in this window.
            EXPECT_GT(frameDots(Controls(t).answer(0)), 40);
            EXPECT_EQ(frameDots(Controls(t).answer(1)), 0);
        }

        for (Qt::Key k : step.keys)
            key(k);
        EXPECT_EQ(selected(t), step.selected);
        // The arrows stop at the last shown answer.
        if (n == 3) {
            EXPECT_EQ(focused(), answerName(q.shownAnswers - 1));
        }

        // Tab runs through the shown answers below the focus to the advance button.
        int tabs = 0;
        while (focused() != "Command1" && tabs < 6) {
            key(Qt::Key_Tab);
            ++tabs;
            if (focused() != "Command1") {
                EXPECT_TRUE(Controls(t).answer(focused()[7] - '0').isVisible());
            }
        }
        ASSERT_EQ(focused(), "Command1");
        EXPECT_EQ(selected(t), step.selected); // Tab chooses nothing either
        if (n == 3) {
            // Hidden answer 4 is skipped both ways round.
            key(Qt::Key_Tab);
            EXPECT_EQ(focused(), answerName(0));
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(focused(), "Command1");
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(focused(), answerName(3));
            key(Qt::Key_Tab);
        }
        key(step.press);

        if (n < 5) {
            // The next question starts at its first answer, so a second Return skips nothing.
            EXPECT_EQ(focused(), answerName(0));
            key(Qt::Key_Return);
            EXPECT_EQ(Controls(t).label(u"Label6").caption(),
                      QStringLiteral("Вопрос № %1").arg(n + 1));
        }
    }

    FrmResults &r = p.frmResults();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    EXPECT_FALSE(t.isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Controls(r).label(QStringLiteral("Label%1").arg(10 + i)).caption().toStdString(),
                  steps[i].verdict)
            << "question " << i + 1;
    EXPECT_EQ(Controls(r).label(u"Label3(15)").caption().toStdString(), "3");
    // The window itself holds the keyboard: Exit is one Tab away, the only stop.
    EXPECT_EQ(focused(), "frmResults");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Command2");
    EXPECT_GT(frameDots(Controls(r).button(u"Command2")), 20);
    key(Qt::Key_Tab);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "Command2");
    EXPECT_FALSE(ended);
    key(Qt::Key_Return);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(r.isVisible());
}

// A switch or keypad that gives arrows and Enter alone takes the whole test: the arrows choose
// as they move, Enter on the chosen answer presses the advance button, and Enter on an answer
// not chosen sends nothing off.
TEST_F(Keyboard, ArrowsAndEnterAloneTakeTheWholeTest) {
    Program p;
    p.start();
    FrmWelcome &w = p.frmWelcome();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    key(Qt::Key_Enter, Qt::KeypadModifier);
    FrmTest &t = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Question &q = question(n);
        ASSERT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № %1").arg(n));
        for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            key(enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № %1").arg(n))
                << "Enter sent off a question with no answer chosen";
        }
        // Down past the last shown answer stops there, chosen; Up to the right one.
        keys(Qt::Key_Down, 5);
        EXPECT_EQ(focused(), answerName(q.shownAnswers - 1));
        EXPECT_EQ(selected(t), std::vector<int>{q.shownAnswers - 1});
        keys(Qt::Key_Up, q.shownAnswers - 1 - q.rightAnswer);
        EXPECT_EQ(focused(), answerName(q.rightAnswer));
        EXPECT_EQ(selected(t), std::vector<int>{q.rightAnswer});
        key(n % 2 ? Qt::Key_Return : Qt::Key_Enter, n % 2 ? Qt::NoModifier : Qt::KeypadModifier);
    }
    FrmResults &r = p.frmResults();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    EXPECT_EQ(Controls(r).label(u"Label3(15)").caption().toStdString(), "5");
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(ended);
    key(Qt::Key_Tab);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(ended);
}

// A double click on the advance button, or its key pressed twice, is one advance: a second
// press within the double-click interval of an advance (counted generously, from the release
// that advanced) is dropped, on the advance button and on the new question's answers alike.
// A deliberate second click after it advances again. Time stamps as X gives them.
TEST_F(Keyboard, APressWithinTheDoubleClickIntervalOfAnAdvanceIsPartOfIt) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Release to press, as `xdotool click --repeat 2 --delay MS` clicks.
    const struct {
        int gap;
        int advances;
    } clicks[] = {{80, 1}, {200, 1}, {interval, 1}, {700, 2}, {1500, 2}};
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.gap);
        Program p;
        p.start();
        Controls(p.frmWelcome()).button(u"Command1").click();
        FrmTest &t = p.frmTest();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        QAbstractButton &advance = Controls(t).button(u"Command1");
        auto mouse = [&advance](QEvent::Type type, quint64 at) {
            const QPoint centre = advance.rect().center();
            QMouseEvent e(type, centre, advance.mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            e.setTimestamp(at);
            QApplication::sendEvent(&advance, &e);
        };
        handClock += 10'000;
        const quint64 first = handClock;
        const quint64 second = first + 60 + static_cast<quint64>(c.gap);
        mouse(QEvent::MouseButtonPress, first);
        mouse(QEvent::MouseButtonRelease, first + 60);
        mouse(QEvent::MouseButtonPress, second);
        if (second - first < static_cast<quint64>(interval)) // Qt's own double click
            mouse(QEvent::MouseButtonDblClick, second);
        mouse(QEvent::MouseButtonRelease, second + 60);
        EXPECT_EQ(Controls(t).label(u"Label6").caption(),
                  QStringLiteral("Вопрос № %1").arg(1 + c.advances));
        handClock = second + 10'000;
    }

    // By keys: Space twice on the advance button, then keys on the new question's answers.
    Program p;
    p.start();
    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    keys(Qt::Key_Tab, question(1).shownAnswers);
    ASSERT_EQ(focused(), "Command1");
    key(Qt::Key_Space);
    ASSERT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № 2"));
    keyAfter(300, Qt::Key_Space); // lands on answer 0 of question 2
    keyAfter(100, Qt::Key_Down);
    keyAfter(50, Qt::Key_Return);
    EXPECT_EQ(focused(), answerName(0));
    EXPECT_TRUE(selected(t).empty()) << "a press in the interval chose an answer";
    EXPECT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № 2"));
    keyAfter(700, Qt::Key_Down); // past it, keys work again
    EXPECT_EQ(selected(t), std::vector<int>{1});
    keyAfter(100, Qt::Key_Return); // Return on the chosen answer advances
    EXPECT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № 3"));
    keyAfter(200, Qt::Key_Return); // and the same key again at once is part of it
    keyAfter(100, Qt::Key_Space);
    EXPECT_TRUE(selected(t).empty());
    t.hideForm();
}

// A second Return or Space, pressed again after the one on «Результат», finds no control: the
// results stay until Tab brings the focus to Exit, where the key ends the program. A click on
// Exit ends it at once.
TEST_F(Keyboard, TheResultsEndOnlyByExitOnceTabHasReachedIt) {
    for (const Qt::Key press : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_unknown}) {
        SCOPED_TRACE(press);
        ended = false;
        Program p;
        p.start();
        Controls(p.frmWelcome()).button(u"Command1").click();
        FrmTest &t = p.frmTest();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        for (int n = 1; n <= 5; ++n)
            Controls(t).button(u"Command1").click();
        FrmResults &r = p.frmResults();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
        QAbstractButton &exit = Controls(r).button(u"Command2");
        if (press == Qt::Key_unknown) { // the mouse, the focus nowhere
            QTest::mouseClick(&exit, Qt::LeftButton);
            EXPECT_TRUE(ended);
            continue;
        }
        EXPECT_EQ(focused(), "frmResults");
        for (int i = 0; i < 3; ++i)
            key(press);
        EXPECT_FALSE(ended);
        EXPECT_TRUE(r.isVisible());
        key(Qt::Key_Tab);
        ASSERT_TRUE(exit.hasFocus());
        key(press);
        EXPECT_TRUE(ended);
    }
}

// A mouse user sees no focus cue; the first key that works a window brings one clear frame,
// in that window only, and a window opened by a click starts without.
TEST_F(Keyboard, CuesAppearOnlyOnceKeysAreUsedInTheWindow) {
    Program p;
    p.start();
    FrmWelcome &w = p.frmWelcome();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QAbstractButton &start = Controls(w).button(u"Command1");
    ASSERT_TRUE(start.hasFocus());
    const QImage startFocused = shot(start);
    const QImage startUnfocused = unfocusedShot(start);
    EXPECT_EQ(cueBetween(startFocused, startUnfocused).pixels, 0)
        << "Start looks focused before any key";
    // Keys that do not work the window leave the cue off.
    for (const Qt::Key k : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Shift, Qt::Key_F1})
        key(k);
    EXPECT_EQ(cueBetween(shot(start), startUnfocused).pixels, 0) << "a cue without Tab or arrows";
    key(Qt::Key_Tab); // Start is the only stop: the focus stays, now drawn
    ASSERT_TRUE(start.hasFocus());
    const Cue startCue = cueBetween(shot(start), startUnfocused);
    EXPECT_GT(startCue.pixels, 100);
    EXPECT_GE(startCue.weakestContrast, 3.0);

    QTest::mouseClick(&start, Qt::LeftButton);
    FrmTest &t = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    QAbstractButton &advance = Controls(t).button(u"Command1");
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        QAbstractButton &first = Controls(t).answer(0);
        ASSERT_TRUE(first.hasFocus());
        const QImage firstFocused = shot(first);
        const QImage firstUnfocused = unfocusedShot(first);
        EXPECT_EQ(cueBetween(firstFocused, firstUnfocused).pixels, 0)
            << "answer 1 looks focused or chosen";
        // A click moves the focus and chooses; still nothing marks the focus.
        QAbstractButton &third = Controls(t).answer(2);
        const QImage thirdBefore = shot(third);
        QTest::mouseClick(&third, Qt::LeftButton, {}, QPoint(third.width() - 8, 20));
        ASSERT_TRUE(third.hasFocus());
        ASSERT_TRUE(third.isChecked());
        const QImage thirdChosen = shot(third);
        EXPECT_GT(cueBetween(thirdChosen, thirdBefore).pixels, 0) << "the choice shows";
        EXPECT_EQ(cueBetween(thirdChosen, unfocusedShot(third)).pixels, 0) << "the focus shows";
        QTest::mouseClick(&advance, Qt::LeftButton);
    }

    // Keys in the test window: from now on the focus is drawn there, once, in high contrast.
    QAbstractButton &first = Controls(t).answer(0);
    const QImage firstUnfocused = unfocusedShot(first);
    key(Qt::Key_Tab); // Tab moves the focus and chooses nothing, unlike the arrows
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(first.hasFocus());
    const Cue answerCue = cueBetween(shot(first), firstUnfocused);
    EXPECT_GT(answerCue.pixels, 200);
    EXPECT_GE(answerCue.weakestContrast, 3.0) << "the style's pale focus marks are drawn";
    QTest::mouseClick(&advance, Qt::LeftButton);
    ASSERT_TRUE(first.hasFocus());
    EXPECT_GT(frameDots(first), 40) << "cues stay for the window's life, clicks or not";
    QTest::mouseClick(&advance, Qt::LeftButton);
    QTest::mouseClick(&advance, Qt::LeftButton);

    // The results window was opened by a click: hidden there, whatever the test window had.
    FrmResults &r = p.frmResults();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    QAbstractButton &exit = Controls(r).button(u"Command2");
    EXPECT_FALSE(exit.hasFocus());
    const QImage exitUnfocused = shot(exit);
    EXPECT_EQ(cueBetween(shot(exit), exitUnfocused).pixels, 0);
    key(Qt::Key_Tab); // from the window itself: Tab turns the cues on there too
    ASSERT_TRUE(exit.hasFocus());
    EXPECT_GT(cueBetween(shot(exit), exitUnfocused).pixels, 20);
    r.hideForm();
}

namespace {

struct KeyAt {
    QEvent::Type type;
    quint64 time;
    bool repeat;
};

// The events of a key held from `start` for about a second, as the test below tells them:
// twice a pair Qt reads apart (a release seen as real, its press as new), each followed by
// five pairs it marks as repeats.
std::vector<KeyAt> heldKey(quint64 start) {
    std::vector<KeyAt> events{{QEvent::KeyPress, start, false}};
    quint64 now = start + 500;
    auto pair = [&](bool repeat) {
        now += 33;
        events.push_back({QEvent::KeyRelease, now, repeat});
        events.push_back({QEvent::KeyPress, now, repeat});
    };
    for (int round = 0; round < 2; ++round) {
        pair(false);
        for (int i = 0; i < 5; ++i)
            pair(true);
    }
    events.push_back({QEvent::KeyRelease, now + 20, false});
    return events;
}

} // namespace

// A held key reaches the program as X sends it: a real press, then release and press pairs
// that share one time stamp, then the real release. Qt tells most pairs apart as repeats, but
// not one whose press it has not read yet when it reads the release: that release acts, and
// the press lands on whatever has the focus next; a later pair can come apart again there.
// Whatever Space or Return was held on, it must act once: choose no answer on the question it
// opens, and not press Exit on the results it opens.
TEST_F(Keyboard, AHeldKeyActsOnceAndNothingOnTheWindowItOpens) {
    for (const Qt::Key held : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(held);
        Program p;
        p.start();
        FrmWelcome &w = p.frmWelcome();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        FrmTest &t = p.frmTest();

        // The held key's events one by one, each to the focus once the window the last one
        // opened has it. The first that finds no focus ends the hold, and the caller's
        // assertion the test: a key that acted twice may have ended the program, and every
        // later event would wait out its deadline.
        quint64 now = 1000;
        auto hold = [&]() -> testing::AssertionResult {
            const std::vector<KeyAt> events = heldKey(now);
            now = events.back().time + 1000;
            for (const KeyAt &k : events) {
                if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
                    return testing::AssertionFailure()
                           << "no control has the focus for the held key";
                QKeyEvent e(k.type, held, Qt::NoModifier,
                            held == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"),
                            k.repeat);
                e.setTimestamp(k.time);
                QApplication::sendEvent(QApplication::focusWidget(), &e);
            }
            return testing::AssertionSuccess();
        };

        ASSERT_TRUE(hold()); // on Start
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(n);
            ASSERT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № %1").arg(n));
            EXPECT_TRUE(selected(t).empty());
            ASSERT_EQ(focused(), answerName(0));
            keys(Qt::Key_Tab, question(n).shownAnswers);
            ASSERT_EQ(focused(), "Command1");
            // On the advance button: one advance, the next question comes up clear.
            ASSERT_TRUE(hold());
        }
        FrmResults &r = p.frmResults();
        EXPECT_TRUE(r.isVisible());
        EXPECT_FALSE(ended) << "Exit pressed by the key held on Результат";
        EXPECT_EQ(focused(), "frmResults");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(
                Controls(r).label(QStringLiteral("Label%1").arg(10 + i)).caption().toStdString(),
                "неверно");
        r.hideForm();
    }
}
