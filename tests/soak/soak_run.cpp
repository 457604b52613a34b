// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "soak_run.h"

#include "form_controls.h"
#include "forms/forms_ending.h"
#include "windows/program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <random>

namespace quiz::soak {

namespace {

using ui::Form;
using ui::FrmResults;
using ui::FrmTest;

// Simulated time of input events, in ms, kept across runs: Qt pairs two presses into a
// double click by their timestamps and places.
int g_clock = 0;
constexpr int kEventGap = 1000; // between events: well past the double-click interval
constexpr int kStepGap = 40;    // between the presses and releases of one event

const QString kRight = QStringLiteral("верно");
const QString kWrong = QStringLiteral("неверно");

struct KeyChoice {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char *name;
};

// Weighted by repetition: focus moves and presses come most often.
// clang-format off
const KeyChoice kKeys[] = {
    {Qt::Key_Tab,     Qt::NoModifier,    "Tab"},
    {Qt::Key_Tab,     Qt::NoModifier,    "Tab"},
    {Qt::Key_Tab,     Qt::NoModifier,    "Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Left,    Qt::NoModifier,    "Left"},
    {Qt::Key_Right,   Qt::NoModifier,    "Right"},
    {Qt::Key_Up,      Qt::NoModifier,    "Up"},
    {Qt::Key_Down,    Qt::NoModifier,    "Down"},
    {Qt::Key_Space,   Qt::NoModifier,    "Space"},
    {Qt::Key_Space,   Qt::NoModifier,    "Space"},
    {Qt::Key_Space,   Qt::NoModifier,    "Space"},
    {Qt::Key_Return,  Qt::NoModifier,    "Return"},
    {Qt::Key_Return,  Qt::NoModifier,    "Return"},
    {Qt::Key_Enter,   Qt::KeypadModifier, "Enter"},
    {Qt::Key_Escape,  Qt::NoModifier,    "Escape"},
    {Qt::Key_A,       Qt::NoModifier,    nullptr}, // a letter, drawn at random
    {Qt::Key_A,       Qt::NoModifier,    nullptr},
};
// clang-format on

struct Event {
    enum class Kind { Click, DoubleClick, Key, Resize, Close };
    Kind kind = Kind::Close;
    QPoint at; // global, for clicks
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods;
    QString keyName;
    QSize size; // for resizes
};

QString nameOf(const QObject *o) {
    return o ? o->objectName() : QStringLiteral("nothing");
}

class Run {
public:
    Run(std::uint64_t seed, std::vector<std::string> &log)
        : rng_(seed)
        , log_(log) {
        ui::setProgramEnd([this] { ++ends_; });
    }
    ~Run() { ui::setProgramEnd({}); }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    RunResult play(long cap);

private:
    // ---- the program's windows
    [[nodiscard]] std::array<Form *, 3> forms() const {
        return {program_.frmWelcome.peek(), program_.frmTest.peek(), program_.frmResults.peek()};
    }
    [[nodiscard]] Form *onScreen() const {
        for (Form *f : forms())
            if (f && f->isVisible())
                return f;
        return nullptr;
    }
    // The window a press at this global point lands on; none if it falls beside them all.
    [[nodiscard]] QWindow *windowAt(QPoint at) const {
        for (Form *f : forms())
            if (f && f->isVisible() && f->geometry().contains(at))
                return f->windowHandle();
        return nullptr;
    }

    // ---- drawing events
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return uniform(0, 99) < percent; }
    QPoint pointIn(const QRect &r) {
        return {uniform(r.left(), r.right()), uniform(r.top(), r.bottom())};
    }
    Event next(Form &w, bool mustClose);
    QPoint clickPoint(Form &w);
    QSize resizeTo(Form &w);
    std::string describe(const Event &e, Form &w) const;

    // ---- playing them
    void perform(const Event &e, Form &w);
    void click(QPoint at, bool second);
    void key(const Event &e);
    void step(const std::function<void()> &act);
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // ---- the oracle and the invariants
    void snapshot();
    void account();
    void check();
    [[nodiscard]] QString state() const;
    [[noreturn]] void fail(const QString &what) const;

    std::mt19937_64 rng_;
    std::vector<std::string> &log_;
    int ends_ = 0;
    ui::Program program_;
    std::map<const Form *, QSize> designSize_;

    // What the driver saw right before the current step: the question on screen and
    // whether its right answer was selected.
    struct Before {
        int question;
        bool rightSelected;
    };
    std::optional<Before> before_;
    std::array<std::optional<bool>, kQuestionCount + 1> judged_{}; // by question number
    int lastX_ = 0;
    RunResult result_;
};

RunResult Run::play(long cap) {
    program_.start();
    settle();
    check();
    while (ends_ == 0) {
        Form *w = onScreen(); // check() has made sure there is exactly one
        const Event e = next(*w, result_.events >= cap);
        ++result_.events;
        log_.push_back(std::to_string(result_.events) + ' ' + describe(e, *w));
        const bool fromResults = w == program_.frmResults.peek();
        perform(e, *w);
        log_.back() += " -> " + state().toStdString();
        if (ends_ > 0) {
            if (e.kind != Event::Kind::Close && !fromResults)
                fail(QStringLiteral("the program ended from %1, not by Exit").arg(nameOf(w)));
            result_.endedByExit = e.kind != Event::Kind::Close;
        }
    }
    return result_;
}

Event Run::next(Form &w, bool mustClose) {
    designSize_.try_emplace(&w, w.size()); // first seen before any resize
    Event e;
    if (mustClose)
        return e;
    const int r = uniform(0, 99);
    if (r < 55) {
        e.kind = Event::Kind::Click;
        e.at = clickPoint(w);
    } else if (r < 63) {
        e.kind = Event::Kind::DoubleClick;
        e.at = clickPoint(w);
    } else if (r < 93) {
        e.kind = Event::Kind::Key;
        const KeyChoice &k = kKeys[uniform(0, int(std::size(kKeys)) - 1)];
        e.key = k.key;
        e.mods = k.mods;
        if (k.name) {
            e.keyName = QString::fromLatin1(k.name);
        } else {
            const int letter = uniform(0, 25);
            e.key = Qt::Key(Qt::Key_A + letter);
            e.keyName = QChar(u'a' + letter);
        }
    } else if (r < 99) {
        e.kind = Event::Kind::Resize;
        e.size = resizeTo(w);
    }
    return e; // else a close request
}

// A point of the window's client area that lies on the screen: on a button or just beside
// one more often than anywhere at random, so whole runs get played.
QPoint Run::clickPoint(Form &w) {
    const QRect area = w.geometry() & w.screen()->geometry();
    std::vector<QAbstractButton *> controls;
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
        if (b->isVisibleTo(&w))
            controls.push_back(b);

    QPoint p;
    if (!controls.empty() && chance(60)) {
        const QAbstractButton *c = controls[std::size_t(uniform(0, int(controls.size()) - 1))];
        const QRect g(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (chance(75)) {
            p = pointIn(g);
        } else {
            const int gap = uniform(1, 12);
            switch (uniform(0, 3)) {
            case 0:
                p = {g.left() - gap, uniform(g.top(), g.bottom())};
                break;
            case 1:
                p = {g.right() + gap, uniform(g.top(), g.bottom())};
                break;
            case 2:
                p = {uniform(g.left(), g.right()), g.top() - gap};
                break;
            default:
                p = {uniform(g.left(), g.right()), g.bottom() + gap};
                break;
            }
        }
    } else {
        p = pointIn(area);
    }
    return {std::clamp(p.x(), area.left(), area.right()),
            std::clamp(p.y(), area.top(), area.bottom())};
}

QSize Run::resizeTo(Form &w) {
    const int r = uniform(0, 9);
    if (r < 4)
        return {uniform(1, 1400), uniform(1, 1100)};
    if (r < 7)
        return designSize_.at(&w);
    return {std::max(1, w.width() + uniform(-60, 60)), std::max(1, w.height() + uniform(-60, 60))};
}

std::string Run::describe(const Event &e, Form &w) const {
    QString s;
    switch (e.kind) {
    case Event::Kind::Click:
    case Event::Kind::DoubleClick: {
        const QWidget *child = w.childAt(w.mapFromGlobal(e.at));
        s = QStringLiteral("%1 at %2,%3 on %4 %5")
                .arg(e.kind == Event::Kind::Click ? QStringLiteral("click")
                                                  : QStringLiteral("double click"))
                .arg(e.at.x())
                .arg(e.at.y())
                .arg(w.objectName(), child ? child->objectName() : QStringLiteral("(no control)"));
        break;
    }
    case Event::Kind::Key:
        s = QStringLiteral("key %1 to %2, focus on %3")
                .arg(e.keyName, w.objectName(), nameOf(w.focusWidget()));
        break;
    case Event::Kind::Resize:
        s = QStringLiteral("resize %1 to %2x%3")
                .arg(w.objectName())
                .arg(e.size.width())
                .arg(e.size.height());
        break;
    case Event::Kind::Close:
        s = QStringLiteral("close %1 through its frame").arg(w.objectName());
        break;
    }
    return s.toStdString();
}

void Run::perform(const Event &e, Form &w) {
    g_clock += kEventGap;
    switch (e.kind) {
    case Event::Kind::Click:
        click(e.at, false);
        break;
    case Event::Kind::DoubleClick:
        click(e.at, false);
        click(e.at, true); // its press comes soon enough to make a double click
        break;
    case Event::Kind::Key:
        key(e);
        break;
    case Event::Kind::Resize:
        step([&] { w.resize(e.size); });
        break;
    case Event::Kind::Close:
        // What a window manager sends when the frame's close button is pressed.
        step([&] {
            QCloseEvent close;
            QCoreApplication::sendEvent(w.windowHandle(), &close);
        });
        break;
    }
}

// Press and release through the window system, as the display server delivers them: the
// press to the window under the point (which the first click of a double click may have
// changed), the release to the window that took the press.
// qt_handleMouseEvent is QtGui's undocumented export that QTest's own mouse functions are built
// on. They keep a clock of their own and push it past the double-click interval after every
// release, so two of their clicks never make a double click; called directly, the event times
// are the soak's.
void Run::click(QPoint at, bool second) {
    QPointer<QWindow> target;
    step([&] {
        target = windowAt(at);
        if (!target)
            return; // beside every window: the desktop takes it
        if (second)
            g_clock += kStepGap;
        const QPointF local = target->mapFromGlobal(at);
        qt_handleMouseEvent(target, local, at, Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                            Qt::NoModifier, g_clock);
        qt_handleMouseEvent(target, local, at, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, g_clock);
    });
    step([&] {
        if (!target || !target->isVisible())
            return;
        g_clock += kStepGap;
        qt_handleMouseEvent(target, target->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, g_clock);
    });
}

// Press and release go to the window on screen at that moment: it has the keyboard.
void Run::key(const Event &e) {
    step([&] {
        if (Form *w = onScreen())
            QTest::keyPress(w->windowHandle(), e.key, e.mods);
    });
    step([&] {
        if (Form *w = onScreen())
            QTest::keyRelease(w->windowHandle(), e.key, e.mods);
    });
}

void Run::step(const std::function<void()> &act) {
    if (ends_ > 0)
        return; // the rest of the event reaches no program
    snapshot();
    act();
    settle();
    account();
    check();
}

void Run::snapshot() {
    before_.reset();
    FrmTest *t = program_.frmTest.peek();
    if (!t || !t->isVisible() || t->run().x() >= kQuestionCount)
        return;
    const int q = t->run().x() + 1;
    before_ = Before{q, t->answerSelected(question(q).rightAnswer)};
}

// A press of the advance button shows as X going up by one: note what it judged.
void Run::account() {
    FrmTest *t = program_.frmTest.peek();
    if (!t)
        return;
    const int x = t->run().x();
    if (x == lastX_)
        return;
    if (x != lastX_ + 1)
        fail(QStringLiteral("X went from %1 to %2 in one step").arg(lastX_).arg(x));
    if (!before_ || before_->question != x)
        fail(QStringLiteral("question %1 was judged while it was not on screen").arg(x));
    judged_[std::size_t(x)] = before_->rightSelected;
    lastX_ = x;
    ++result_.advances;
}

void Run::check() {
    int shown = 0;
    for (Form *f : forms())
        shown += f && f->isVisible();
    if (ends_ > 0) {
        if (ends_ != 1)
            fail(QStringLiteral("the program was ended %1 times").arg(ends_));
        if (shown != 0)
            fail(QStringLiteral("%1 window(s) still on screen after the program ended").arg(shown));
        return;
    }
    if (shown != 1)
        fail(QStringLiteral("%1 of the program's windows on screen").arg(shown));

    FrmTest *t = program_.frmTest.peek();
    if (program_.frmWelcome.peek()->isVisible() != !t)
        fail(QStringLiteral("the welcome window is on screen after Start, or gone before it"));
    const bool testShown = t && t->isVisible();
    const bool testRunning = t && t->run().x() < kQuestionCount;
    if (testShown != testRunning)
        fail(testShown ? QStringLiteral("the test window is on screen after the fifth advance")
                       : QStringLiteral("the test window is off screen before the fifth advance"));
    if (t) {
        const int x = t->run().x();
        const int k = t->run().k();
        const int right =
            int(std::count(judged_.begin(), judged_.end(), std::optional<bool>(true)));
        if (k > std::min(x, kQuestionCount))
            fail(QStringLiteral("K = %1 exceeds the questions judged").arg(k));
        if (k != right)
            fail(QStringLiteral("K = %1, but the right answer was selected at %2 advances")
                     .arg(k)
                     .arg(right));
    }

    const FrmResults *r = program_.frmResults.peek();
    if (!r)
        return;
    // Each verdict cell holds its verdict from its question's advance on.
    int rightCells = 0;
    for (int q = 1; q <= kQuestionCount; ++q) {
        // The verdict cell in the table's row of question q.
        const QString caption =
            ui::Controls(*r).label(QStringLiteral("Label%1").arg(9 + q)).caption();
        const std::optional<bool> judged = judged_[std::size_t(q)];
        const QString expected = !judged ? QString() : *judged ? kRight : kWrong;
        if (caption != expected)
            fail(QStringLiteral("the verdict of question %1 reads \"%2\", not \"%3\"")
                     .arg(q)
                     .arg(caption, expected));
        rightCells += caption == kRight;
    }
    if (r->isVisible()) {
        result_.sawResults = true;
        if (ui::Controls(*r).label(u"Label3(15)").caption() != QString::number(rightCells))
            fail(QStringLiteral("the score reads \"%1\" over %2 cells saying \"верно\"")
                     .arg(ui::Controls(*r).label(u"Label3(15)").caption())
                     .arg(rightCells));
    }
}

// What is on screen, and on the test window the counters, the selection and the focus.
QString Run::state() const {
    QString s;
    for (const Form *f : forms())
        if (f && f->isVisible())
            s += (s.isEmpty() ? QString() : QStringLiteral(" and ")) + f->objectName();
    if (s.isEmpty())
        s = QStringLiteral("no window");
    if (FrmTest *t = program_.frmTest.peek()) {
        s += QStringLiteral("; X = %1, K = %2").arg(t->run().x()).arg(t->run().k());
        if (t->isVisible()) {
            QString selected;
            for (int i = 0; i < kAnswerButtons; ++i)
                if (t->answerSelected(i))
                    selected += QString::number(i);
            s += QStringLiteral(", selected: %1, focus: %2")
                     .arg(selected.isEmpty() ? QStringLiteral("none") : selected,
                          nameOf(t->focusWidget()));
        }
    }
    return s;
}

void Run::fail(const QString &what) const {
    throw Failure(QString(what + QStringLiteral(" (") + state() + QLatin1Char(')')).toStdString());
}

} // namespace

RunResult playRun(std::uint64_t seed, long eventCap, std::vector<std::string> &log) {
    Run run(seed, log);
    return run.play(eventCap);
}

} // namespace quiz::soak
