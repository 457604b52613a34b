// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The accessible tree of the windows as Qt's AT-SPI bridge walks it: the painted labels and
// pictures as children of their window, in reading order, hidden controls left out, and the
// links a bridge relies on (parent, index, hit test) consistent. The real client is in
// tests/a11y; these pin the tree down offscreen, without a bus.
#include "accessibility.h"
#include "form_controls.h"
#include "program.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quiz;
using namespace quiz::ui;

namespace {

struct Node {
    QAccessible::Role role;
    std::string name;
    bool operator==(const Node &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Node &n) {
    return os << "{" << n.role << ", \"" << n.name << "\"}";
}

std::vector<Node> children(QWidget &window) {
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(&window);
    std::vector<Node> out;
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface *c = form->child(i);
        out.push_back({c->role(), c->text(QAccessible::Name).toStdString()});
    }
    return out;
}

std::string description(QAccessibleInterface *iface) {
    return iface->text(QAccessible::Description).toStdString();
}

void advance(FrmTest &t) {
    Controls(t).button(u"Command1").click();
}

// The program installs the interfaces in initPlatform, which this test binary does not run.
class Accessibility : public testing::Test {
protected:
    void SetUp() override { installAccessibility(); }
};

} // namespace

TEST_F(Accessibility, EachWindowReadsInLayoutOrderWithHiddenControlsLeftOut) {
    using R = QAccessible::Role;
    Program p;
    p.start();
    EXPECT_EQ(
        children(p.frmWelcome()),
        (std::vector<Node>{
            {R::StaticText, "Тест \"График функции у=k/х\""},
            {R::StaticText, "Тест состоит из 5 вопросов."},
            {R::StaticText, Controls(p.frmWelcome()).label(u"Label3").caption().toStdString()},
            {R::Button, "Начать тест"}}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&p.frmWelcome())->role(), R::Window);

    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Question &q = question(n);
        std::vector<Node> want{{R::StaticText, "Вопрос № " + std::to_string(n)},
                               {R::StaticText, std::string(q.text)}};
        if (q.picture)
            want.push_back({R::Graphic, "График функции y = 2/x: гипербола в первой и третьей "
                                        "четвертях"});
        want.push_back({R::StaticText, "Варианты ответа"});
        for (int i = 0; i < q.shownAnswers; ++i)
            want.push_back({R::RadioButton, std::string(q.answers[std::size_t(i)])});
        want.push_back({R::Button, std::string(q.advanceCaption)});
        EXPECT_EQ(children(t), want);
        // The question comes with every answer.
        EXPECT_EQ(
            description(QAccessible::queryAccessibleInterface(&Controls(t).answer(0))),
            "Вопрос № " + std::to_string(n) + ": " +
                QString::fromUtf8(q.text.data(), qsizetype(q.text.size())).trimmed().toStdString());
        advance(t);
    }

    FrmResults &r = p.frmResults();
    std::vector<Node> want{{R::StaticText, "Результаты теста"},
                           {R::StaticText, "номер вопрса"},
                           {R::StaticText, "вы ответили"}};
    for (int i = 0; i < 5; ++i) {
        want.push_back({R::StaticText, std::to_string(i + 1)});
        want.push_back({R::StaticText, "неверно"});
    }
    want.push_back({R::StaticText, " Правильных ответов"});
    want.push_back({R::StaticText, "0"});
    want.push_back({R::Button, "Выход"});
    EXPECT_EQ(children(r), want);
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(&r);
    EXPECT_EQ(description(form->child(4)), "номер вопрса: 1");
    EXPECT_EQ(description(form->child(12)), "номер вопрса: 5");
    EXPECT_EQ(description(form->child(14)), "Правильных ответов");
    Controls(r).button(u"Command2").click();
}

TEST_F(Accessibility, ParentIndexAndHitTestAgreeWithTheChildList) {
    Program p;
    p.start();
    Controls(p.frmWelcome()).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    for (int n = 1; n < 4; ++n)
        advance(t); // question 4: the graph shows, answer 3 is hidden
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(&t);
    ASSERT_EQ(form->childCount(), 8);
    for (int i = 0; i < form->childCount(); ++i) {
        QAccessibleInterface *c = form->child(i);
        EXPECT_EQ(c->parent(), form) << i;
        EXPECT_EQ(form->indexOfChild(c), i);
        EXPECT_EQ(form->child(i), c) << "a second ask gives the same interface";
        EXPECT_FALSE(c->state().invisible) << i;
        const QRect g = c->rect();
        EXPECT_EQ(form->childAt(g.left() + 2, g.top() + 2), c) << i;
    }
    // Where the question and the graph overlap, the graph, listed first, lies in front.
    const QPoint overlap = t.mapToGlobal(QPoint(300, 200));
    EXPECT_EQ(form->childAt(overlap.x(), overlap.y()), form->child(2));
    EXPECT_EQ(form->indexOfChild(QAccessible::queryAccessibleInterface(&Controls(t).answer(3))),
              -1);
    EXPECT_EQ(form->child(2)->rect(),
              QRect(t.mapToGlobal(QPoint(216, 168)), QSize(360, 359))); // the graph
    advance(t);
    EXPECT_EQ(form->childCount(), 6); // question 5: no graph, two answers
}
