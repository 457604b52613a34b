// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ending.h"
#include "form_controls.h"
#include "grab.h"
#include "sample_form.h"
#include "windows/program.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

using namespace quiz;
using namespace quiz::ui;

namespace {

// Remembers what a window held at the moment it first came on screen.
class FirstShow : public QObject {
public:
    explicit FirstShow(QWidget &w, std::function<void()> capture)
        : capture_(std::move(capture)) {
        w.installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Show && !seen) {
            seen = true;
            capture_();
        }
        return false;
    }

private:
    std::function<void()> capture_;
};

void clickStart(Program &p) {
    QTest::mouseClick(&Controls(p.frmWelcome()).button(u"Command1"), Qt::LeftButton);
}

// Clicks at the far right of an answer button, away from its caption.
void choose(FrmTest &t, int index) {
    QAbstractButton &b = Controls(t).answer(index);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(b.width() - 8, b.height() / 2));
}

void advance(FrmTest &t) {
    QTest::mouseClick(&Controls(t).button(u"Command1"), Qt::LeftButton);
}

// The verdict a reader finds for question `n`: the cell of the verdict column (left 96) on
// the row whose number cell (left 16) shows n.
QString verdictOf(const FrmResults &r, int n) {
    auto cellAt = [&r](int left, auto &&matches) -> const Label * {
        for (const auto &item : r.items())
            if (const auto *l = dynamic_cast<const Label *>(item.get());
                l && l->bounds().left() == left && matches(*l))
                return l;
        return nullptr;
    };
    const Label *number =
        cellAt(16, [n](const Label &l) { return l.caption() == QString::number(n); });
    if (!number)
        return QStringLiteral("(no row numbered %1)").arg(n);
    const int top = number->bounds().top();
    const Label *verdict = cellAt(96, [top](const Label &l) { return l.bounds().top() == top; });
    return verdict ? verdict->caption() : QStringLiteral("(no verdict cell)");
}

// The bottom edge of the inverted panel, read from the pixels of its column left of the
// answer buttons.
int panelBottom(const QImage &img) {
    int bottom = -1;
    for (int y = 48; y < img.height(); ++y)
        if (img.pixelColor(603, y) == QColor(0, 0, 0))
            bottom = y + 1;
    return bottom;
}

struct PlayCase {
    const char *name;
    std::array<std::optional<int>, 5> choices;
    std::array<const char *, 5> verdicts;
    const char *score;
};

const PlayCase kRuns[] = {
    {"all right", {0, 1, 0, 1, 0}, {"верно", "верно", "верно", "верно", "верно"}, "5"},
    {"none",
     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
     {"неверно", "неверно", "неверно", "неверно", "неверно"},
     "0"},
    {"mixed", {2, 1, std::nullopt, 0, 0}, {"неверно", "верно", "неверно", "неверно", "верно"}, "2"},
};

} // namespace

TEST(Windows, StartShowsOnlyTheWelcomeWindowAndCreatesNothingElse) {
    Program p;
    p.start();
    EXPECT_TRUE(p.frmWelcome().isVisible());
    EXPECT_FALSE(p.frmTest.exists());
    EXPECT_FALSE(p.frmResults.exists());
    EXPECT_EQ(p.frmWelcome().windowTitle(), QStringLiteral("График функции y=k/x"));
    EXPECT_EQ(p.frmWelcome().size(), QSize(640, 480));
    EXPECT_EQ(p.frmWelcome().minimumSize(), p.frmWelcome().maximumSize()); // fixed frame
    EXPECT_FALSE(p.frmWelcome().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Controls(p.frmWelcome()).label(u"Label1").caption(),
              QString::fromUtf8("Тест \"График функции \xD1\x83=k/\xD1\x85\""));
    EXPECT_EQ(Controls(p.frmWelcome()).label(u"Label3").caption(),
              QStringLiteral("Вам необходимо отметить переключатель, соответствующий номеру "
                             "правильного ответа и нажать кнопку Следующий вопрос.   В каждом "
                             "вопросе правильный ответ только один!"));

    // The welcome pixels: the title's opaque back, a frame line, the background.
    const QImage img = shot(p.frmWelcome());
    EXPECT_EQ(img.pixelColor(300, 16), QColor(0, 0, 0));        // Line13
    EXPECT_EQ(img.pixelColor(104, 350), QColor(0, 0, 0));       // Line2
    EXPECT_EQ(img.pixelColor(600, 450), QColor(181, 205, 255)); // background
    // The frames around the title and the button close at every corner.
    for (const QPoint corner :
         {QPoint(8, 16), QPoint(632, 16), QPoint(632, 72), QPoint(8, 72), QPoint(104, 296),
          QPoint(544, 296), QPoint(544, 432), QPoint(104, 432)})
        EXPECT_EQ(img.pixelColor(corner), QColor(0, 0, 0)) << corner.x() << "," << corner.y();
}

TEST(Windows, WholeRunsShowEachQuestionAsDesignedAndEndOnTheResults) {
    const int bottoms[] = {353, 418, 448, 321, 321};
    for (const PlayCase &run : kRuns) {
        SCOPED_TRACE(run.name);
        Program p;
        p.start();

        // Created by the click; the results window is hooked as soon as it exists.
        clickStart(p);
        FrmTest &t = p.frmTest();
        EXPECT_TRUE(t.isVisible());
        EXPECT_FALSE(p.frmWelcome().isVisible());
        EXPECT_EQ(t.windowTitle(), QStringLiteral("Тест   График функции y=k/x"));
        EXPECT_EQ(t.size(), QSize(914, 632));

        std::array<QString, 5> verdictsAtShow;
        QString scoreAtShow;
        std::optional<FirstShow> resultsShown;

        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(n);
            const Question &q = question(n);
            EXPECT_EQ(Controls(t).label(u"Label6").caption(), QStringLiteral("Вопрос № %1").arg(n));
            EXPECT_EQ(Controls(t).label(u"lblQuestion").caption(), qs(q.text));
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(Controls(t).answer(i).isVisible(), i < q.shownAnswers) << "button " << i;
                EXPECT_FALSE(t.answerSelected(i));
                if (i < q.shownAnswers) {
                    EXPECT_EQ(Controls(t).answer(i).text(), qs(q.answers[std::size_t(i)]));
                }
            }
            EXPECT_EQ(Controls(t).item(u"Image1").isVisible(), n == 4);
            EXPECT_EQ(Controls(t).button(u"Command1").text(),
                      n == 5 ? QStringLiteral("Результат") : QStringLiteral("Следующий вопрос"));

            const QImage img = shot(t);
            EXPECT_EQ(panelBottom(img), bottoms[n - 1]);
            // The graph's curve pixel at (-2, -1) shows only with question 4.
            const QColor curve = img.pixelColor(216 + 134, 168 + 243);
            EXPECT_EQ(curve.red() > 200 && curve.green() < 150, n == 4);

            if (run.choices[std::size_t(n - 1)])
                choose(t, *run.choices[std::size_t(n - 1)]);
            if (n == 1) {
                advance(t); // first verdict: creates the results window, hidden
                ASSERT_TRUE(p.frmResults.exists());
                EXPECT_FALSE(p.frmResults().isVisible());
                resultsShown.emplace(p.frmResults(), [&] {
                    for (int i = 0; i < 5; ++i)
                        verdictsAtShow[std::size_t(i)] = verdictOf(p.frmResults(), i + 1);
                    scoreAtShow = Controls(p.frmResults()).label(u"Label3(15)").caption();
                });
            } else {
                advance(t);
            }
        }

        FrmResults &r = p.frmResults();
        EXPECT_TRUE(r.isVisible());
        EXPECT_FALSE(t.isVisible());
        EXPECT_FALSE(p.frmWelcome().isVisible());
        ASSERT_TRUE(resultsShown->seen);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(verdictsAtShow[std::size_t(i)],
                      QString::fromUtf8(run.verdicts[std::size_t(i)]));
        EXPECT_EQ(scoreAtShow, QString::fromUtf8(run.score));

        const QImage img = shot(r);
        EXPECT_EQ(img.pixelColor(260, 300), QColor(63, 63, 63));    // the score box
        EXPECT_EQ(img.pixelColor(620, 300), QColor(192, 192, 192)); // the background
        EXPECT_EQ(img.pixelColor(96, 250), QColor(0, 0, 0));        // Line10 over the cells
        EXPECT_EQ(img.pixelColor(50, 212), roleColor(ColorRole::ActiveBorder));
        // The white score digit lies in front of the box.
        bool white = false;
        for (int y = 224; y < 265; ++y)
            for (int x = 296; x < 353; ++x)
                white = white || img.pixelColor(x, y) == QColor(255, 255, 255);
        EXPECT_TRUE(white);

        // Exit closes every window, the hidden welcome and test windows too, and ends.
        Ending ending;
        QTest::mouseClick(&Controls(r).button(u"Command2"), Qt::LeftButton);
        EXPECT_EQ(ending.ends, 1);
        EXPECT_TRUE(ending.closedEveryWindow());
    }
}

TEST(Windows, TheFirstShownTestWindowNeverShowsItsDesignTexts) {
    Program p;
    p.start();
    // Watch every Show of a top-level widget until the test window appears.
    struct Watch : QObject {
        QString number, question;
        bool seen = false;
        bool eventFilter(QObject *o, QEvent *e) override {
            if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("frmTest") &&
                !seen) {
                auto *t = static_cast<FrmTest *>(o);
                number = Controls(*t).label(u"Label6").caption();
                question = Controls(*t).label(u"lblQuestion").caption();
                seen = true;
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    clickStart(p);
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(watch.seen);
    EXPECT_EQ(watch.number, QStringLiteral("Вопрос № 1"));
    EXPECT_EQ(watch.question, qs(question(1).text));
}

TEST(Windows, ResultsTextsAndTheStaticTable) {
    Program p;
    FrmResults &r = p.frmResults();
    EXPECT_FALSE(r.isVisible());
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Результаты"));
    EXPECT_EQ(r.size(), QSize(649, 480));
    EXPECT_EQ(Controls(r).label(u"Label3(14)").caption(), QStringLiteral(" Правильных ответов"));
    EXPECT_EQ(Controls(r).label(u"Label1").caption(), QStringLiteral("номер вопрса"));
    EXPECT_EQ(Controls(r).label(u"Label4").caption(), QStringLiteral("вы ответили"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Controls(r).label(QStringLiteral("Label%1").arg(4 + n)).caption(),
                  QString::number(n));
    // White title text on the grey, and the box inverted beneath the empty score cell.
    const QImage img = shot(r);
    int white = 0;
    for (int y = 32; y < 89; ++y)
        for (int x = 112; x < 545; ++x)
            white += img.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_GT(white, 500);
    EXPECT_EQ(img.pixelColor(324, 244), QColor(63, 63, 63));
}

// Growing a window shows more background and moves nothing; shrinking and growing back gives
// the same picture: the forms layer's sample window and the two resizable windows.
TEST(Windows, ResizingMovesNothing) {
    Program p;
    p.start();
    clickStart(p);
    SampleForm sample;
    struct Case {
        Form *form;
        std::vector<std::pair<QString, QRect>> controls; // name, design rectangle
    };
    const Case cases[] = {
        {&sample, {{QStringLiteral("Command1"), {200, 160, 90, 30}}}},
        {&p.frmTest(),
         {{QStringLiteral("Command1"), {32, 496, 145, 41}},
          {QStringLiteral("optVar(3)"), {608, 280, 265, 65}}}},
        {&p.frmResults(), {{QStringLiteral("Command2"), {456, 408, 137, 41}}}},
    };
    for (const Case &c : cases) {
        Form &f = *c.form;
        SCOPED_TRACE(f.objectName().toStdString());
        const QSize design = f.size();
        const QImage before = shot(f);
        f.resize(design + QSize(200, 150));
        const QImage grown = shot(f);
        EXPECT_EQ(grown.size(), design + QSize(200, 150));
        EXPECT_SAME_IMAGE(grown.copy(QRect(QPoint(0, 0), design)), before);
        for (const auto &[name, rect] : c.controls)
            EXPECT_EQ(Controls(f).button(name).geometry(), rect) << name.toStdString();
        // Never below the design: a smaller window would cut off the advance button.
        f.resize(design - QSize(100, 100));
        EXPECT_EQ(f.size(), design);
        f.resize(design);
        EXPECT_SAME_IMAGE(shot(f), before);
    }
}

// Tab and Shift+Tab run through the shown buttons in the window's focus order, round and
// round, and pass over hidden ones.
TEST(Windows, TabVisitsTheShownButtonsInFocusOrder) {
    const auto names = [](std::initializer_list<const char *> list) {
        std::vector<QString> out;
        for (const char *n : list)
            out.push_back(QString::fromLatin1(n));
        return out;
    };
    struct Case {
        const char *what;
        bool sample; // else the test window at question 1, answers 3 and 4 hidden
        Qt::Key key;
        std::vector<QString> visited; // from answer 0
    };
    const Case cases[] = {
        {"sample, answer 1 hidden", true, Qt::Key_Tab,
         names({"optVar(2)", "Command1", "optVar(0)"})},
        {"test window, forwards", false, Qt::Key_Tab,
         names({"optVar(1)", "optVar(2)", "Command1", "optVar(0)", "optVar(1)"})},
        {"test window, backwards", false, Qt::Key_Backtab,
         names({"Command1", "optVar(2)", "optVar(1)", "optVar(0)"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        SampleForm sample;
        Form *f = &sample;
        if (c.sample) {
            sample.setFocusOrder({&sample.answers.button(0), &sample.answers.button(1),
                                  &sample.answers.button(2), sample.button});
            sample.answers.setVisible(1, false);
            sample.showForm();
        } else {
            p.start();
            clickStart(p);
            f = &p.frmTest();
        }
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        Controls(*f).answer(0).setFocus(Qt::TabFocusReason);
        std::vector<QString> visited;
        for (std::size_t i = 0; i < c.visited.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), c.key,
                            c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            ASSERT_NE(QApplication::focusWidget(), nullptr) << "after " << i + 1 << " keys";
            visited.push_back(QApplication::focusWidget()->objectName());
        }
        EXPECT_EQ(visited, c.visited);
    }
}

// What reached the screen, repainted piece by piece as the window asked for it, against a
// fresh paint of the whole window: a change that forgets to ask for its repaint leaves the
// old pixels on screen, which grab() alone would never show.
TEST(Windows, EveryChangeReachesTheScreen) {
    auto onScreen = [](QWidget &w) {
        QImage img =
            w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        img.setDevicePixelRatio(1.0);
        return img;
    };
    auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    Program p;
    p.start();
    settle();
    EXPECT_SAME_IMAGE(onScreen(p.frmWelcome()), shot(p.frmWelcome()));
    clickStart(p);
    FrmTest &t = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        settle();
        EXPECT_SAME_IMAGE(onScreen(t), shot(t)) << "question " << n << " put up";
        choose(t, question(n).rightAnswer);
        settle();
        EXPECT_SAME_IMAGE(onScreen(t), shot(t)) << "answer chosen";
        advance(t);
    }
    FrmResults &r = p.frmResults();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    settle();
    EXPECT_SAME_IMAGE(onScreen(r), shot(r));
}
