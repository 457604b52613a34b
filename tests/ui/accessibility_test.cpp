// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The accessible tree of the windows as Qt's AT-SPI bridge walks it: every window a dialog,
// the painted labels and pictures as children in reading order, the answers as one group
// named by the question, hidden controls and hidden windows left out, spoken text, and the
// links a bridge relies on (parent, index, hit test) consistent. Nothing about a verdict may
// reach a client before the results window shows. The real clients are in tests/a11y; these
// pin the tree down offscreen, without a bus.
#include "accessibility/accessibility.h"
#include "form_controls.h"
#include "windows/program.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quiz;
using namespace quiz::ui;

namespace {

using R = QAccessible::Role;

struct Node {
    QAccessible::Role role;
    std::string name;
    bool operator==(const Node &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Node &n) {
    return os << "{" << n.role << ", \"" << n.name << "\"}";
}

std::string name(QAccessibleInterface *iface) {
    return iface->text(QAccessible::Name).toStdString();
}

std::vector<Node> children(QAccessibleInterface *parent) {
    std::vector<Node> out;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *c = parent->child(i);
        out.push_back({c->role(), name(c)});
    }
    return out;
}
std::vector<Node> children(QWidget &window) {
    return children(QAccessible::queryAccessibleInterface(&window));
}

QAccessibleInterface *childWithRole(QAccessibleInterface *parent, QAccessible::Role role) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->role() == role)
            return parent->child(i);
    return nullptr;
}

// Each question and its answers as a teacher reads them aloud.
struct Heard {
    const char *question;
    std::vector<std::string> answers;
};
const Heard kHeard[] = {
    {"Коэффициент обратной пропорциональности функции игрек равно 5 разделить на икс равен",
     {"5", "1 разделить на 5", "минус 5"}},
    {"Графиком функции игрек равно ка разделить на икс является",
     {"парабола", "гипербола", "прямая"}},
    {"График функции игрек равно 5 разделить на икс располагается",
     {"в первой и третьей четверти", "во второй и четвёртой четверти",
      "в первой и четвёртой четверти", "во второй и третьей четверти"}},
    {"Дан график функции игрек равно 2 разделить на икс, определите значение функции в точке с "
     "координатой икс равно минус 2",
     {"1", "минус 1", "2"}},
    {"Функция игрек равно минус 3 разделить на икс является", {"возрастающей", "убывающей"}},
};

void advance(FrmTest &t) {
    Controls(t).button(u"Command1").click();
}

// The program's interfaces, as a bridge would ask for them.
class Accessibility : public testing::Test {};

} // namespace

TEST(Speakable, SaysWhatATeacherReadsAloud) {
    const struct {
        const char *shown;
        const char *spoken;
    } cases[] = {
        {"Вопрос № 3", "Вопрос номер 3"},
        {"Вопрос №3", "Вопрос номер 3"},
        {"-5", "минус 5"},
        {"x = - 2 ", "икс равно минус 2"},
        {"Функция y =  - 3 / x   является",
         "Функция игрек равно минус 3 разделить на икс является"},
        {"1/5", "1 разделить на 5"},
        {"y = k / x", "игрек равно ка разделить на икс"},
        // The Cyrillic у and х used as y and x, beside a sign of the formula.
        {"у = 5 / x", "игрек равно 5 разделить на икс"},
        {"Тест \"График функции у=k/х\"", "Тест График функции игрек равно ка разделить на икс"},
        {"у меня, х и у", "у меня, х и у"}, // far from a formula they are letters or words
        {"xy = kx", "xy равно kx"},         // letters of one word are no variables
        {"a /", "a /"},                     // no term after it: no division
        {"(-1)", "(минус 1)"},
        {"y=\u22123\u00f7x", "игрек равно минус 3 разделить на икс"},
        {"во-первых, 2-й", "во-первых, 2-й"}, // a hyphen inside a word stays
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(speakable(QString::fromUtf8(c.shown)).toStdString(), c.spoken) << c.shown;
}

TEST_F(Accessibility, EachWindowReadsInLayoutOrderAsADialog) {
    Program p;
    p.start();
    QAccessibleInterface *welcome = QAccessible::queryAccessibleInterface(&p.frmWelcome());
    EXPECT_EQ(welcome->role(), R::Dialog);
    EXPECT_EQ(name(welcome), "График функции игрек равно ка разделить на икс");
    EXPECT_EQ(children(p.frmWelcome()),
              (std::vector<Node>{
                  {R::StaticText, "Тест График функции игрек равно ка разделить на икс"},
                  {R::StaticText, "Тест состоит из 5 вопросов."},
                  {R::StaticText,
                   "Вам необходимо отметить переключатель, соответствующий номеру правильного "
                   "ответа и нажать кнопку Следующий вопрос. В каждом вопросе правильный ответ "
                   "только один!"},
                  {R::Button, "Начать тест"}}));

    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(&t);
    EXPECT_EQ(form->role(), R::Dialog);
    const std::string graph =
        "График функции игрек равно 2 разделить на икс, гипербола в первой и третьей четвертях";
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Question &q = question(n);
        const std::string number = "Вопрос номер " + std::to_string(n);
        const std::string text = kHeard[n - 1].question;
        std::vector<Node> want{{R::StaticText, number}, {R::StaticText, text}};
        if (q.picture)
            want.push_back({R::Graphic, graph});
        const std::string groupName = number + ". " + text + (q.picture ? ". " + graph : "");
        want.push_back({R::Form, groupName});
        want.push_back({R::Button, std::string(q.advanceCaption)});
        EXPECT_EQ(children(t), want);

        // The group holds the heading of the answers and the shown answers, each said by
        // its caption alone: the question is the group's, not repeated in every answer.
        QAccessibleInterface *group = childWithRole(form, R::Form);
        ASSERT_NE(group, nullptr);
        std::vector<Node> answers{{R::StaticText, "Варианты ответа"}};
        for (const std::string &a : kHeard[n - 1].answers)
            answers.push_back({R::RadioButton, a});
        EXPECT_EQ(children(group), answers);
        QAccessibleInterface *first = QAccessible::queryAccessibleInterface(&Controls(t).answer(0));
        EXPECT_EQ(first->parent(), group);
        EXPECT_EQ(first->text(QAccessible::Description), QString());
        // The number and the question are labels for the group, so a screen reader does not
        // read them again on their own.
        EXPECT_TRUE(group->relations().isEmpty()) << "no label said before its name";
        const auto labelFor = form->child(0)->relations(QAccessible::Labelled);
        ASSERT_EQ(labelFor.size(), 1);
        EXPECT_EQ(labelFor[0].first, group);
        advance(t);
    }

    FrmResults &r = p.frmResults();
    QAccessibleInterface *results = QAccessible::queryAccessibleInterface(&r);
    EXPECT_EQ(results->role(), R::Dialog);
    EXPECT_EQ(name(results), "Результаты теста"); // named by its heading, not its title
    std::vector<Node> want{{R::StaticText, "Результаты теста"},
                           {R::StaticText, "номер вопроса"},
                           {R::StaticText, "вы ответили"}};
    for (int i = 1; i <= 5; ++i)
        want.push_back({R::StaticText, "Вопрос " + std::to_string(i) + ", неверно"});
    want.push_back({R::StaticText, "Правильных ответов, 0"});
    want.push_back({R::Button, "Выход"});
    EXPECT_EQ(children(r), want);
    // The window itself has the focus: a screen reader reads its labels, the results, on
    // arrival and for "where am I", and names no control.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    EXPECT_TRUE(results->state().focused);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(&Controls(r).button(u"Command2"))->state().focused);
    Controls(r).button(u"Command2").click();
}

// Events sent while the results window hides are checked on a real bus (tests/a11y): offscreen
// Qt has no bridge to send them to.
TEST_F(Accessibility, AHiddenWindowHasNothingToReadAndIsNoChildOfTheProgram) {
    Program p;
    p.start();
    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    auto listed = [app](const QWidget *w) {
        for (int i = 0; i < app->childCount(); ++i)
            if (app->child(i)->object() == w)
                return true;
        return false;
    };
    EXPECT_FALSE(listed(&p.frmWelcome()));
    EXPECT_TRUE(listed(&t));
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        Controls(t).answer(n % 2).click(); // right and wrong answers both
        if (FrmResults *r = p.frmResults.peek()) {
            EXPECT_FALSE(r->isVisible());
            EXPECT_EQ(QAccessible::queryAccessibleInterface(r)->childCount(), 0);
            EXPECT_FALSE(listed(r));
        }
        advance(t);
    }
    ASSERT_TRUE(p.frmResults().isVisible());
    EXPECT_TRUE(listed(&p.frmResults()));
    EXPECT_FALSE(listed(&t));
    // Nor does the hidden test window give anything away to a client that kept a path into
    // it: its answers' group has no answers.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&t)->childCount(), 0);
    QAccessibleInterface *group =
        QAccessible::queryAccessibleInterface(&Controls(t).answer(0))->parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Form);
    EXPECT_EQ(group->childCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&p.frmResults())->childCount(), 10);
    Controls(p.frmResults()).button(u"Command2").click();
}

TEST_F(Accessibility, ParentIndexAndHitTestAgreeWithTheChildList) {
    Program p;
    p.start();
    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    for (int n = 1; n < 4; ++n)
        advance(t); // question 4: the graph shows, answer 3 is hidden
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(&t);
    ASSERT_EQ(form->childCount(), 5); // number, question, graph, group, button
    QAccessibleInterface *group = form->child(3);
    ASSERT_EQ(group->role(), R::Form);
    ASSERT_EQ(group->childCount(), 4); // heading and three answers
    for (QAccessibleInterface *parent : {form, group})
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface *c = parent->child(i);
            EXPECT_EQ(c->parent(), parent) << i;
            EXPECT_EQ(parent->indexOfChild(c), i);
            EXPECT_EQ(parent->child(i), c) << "a second ask gives the same interface";
            EXPECT_FALSE(c->state().invisible) << i;
            const QRect g = c->rect();
            EXPECT_EQ(parent->childAt(g.left() + 2, g.top() + 2), c) << i;
        }
    // Where the question and the graph overlap, the graph, listed first, lies in front.
    const QPoint overlap = t.mapToGlobal(QPoint(300, 200));
    EXPECT_EQ(form->childAt(overlap.x(), overlap.y()), form->child(2));
    EXPECT_EQ(group->indexOfChild(QAccessible::queryAccessibleInterface(&Controls(t).answer(3))),
              -1);
    EXPECT_EQ(form->child(2)->rect(),
              QRect(t.mapToGlobal(QPoint(216, 168)), QSize(360, 359))); // the graph
    advance(t);
    EXPECT_EQ(form->childCount(), 4);  // question 5: no graph
    EXPECT_EQ(group->childCount(), 3); // two answers
}

TEST_F(Accessibility, AnAnswerIsChosenAndAButtonPressedThroughItsActions) {
    Program p;
    p.start();
    QAccessibleInterface *start =
        QAccessible::queryAccessibleInterface(&Controls(p.frmWelcome()).button(u"Command1"));
    ASSERT_TRUE(start->actionInterface());
    EXPECT_TRUE(start->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.frmTest.exists() && p.frmTest().isVisible(); }));

    FrmTest &t = p.frmTest();
    QAccessibleInterface *answer = QAccessible::queryAccessibleInterface(&Controls(t).answer(1));
    EXPECT_TRUE(answer->state().checkable);
    EXPECT_FALSE(answer->state().checked);
    answer->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Controls(t).answer(1).isChecked(); }));
    EXPECT_TRUE(answer->state().checked);
}
