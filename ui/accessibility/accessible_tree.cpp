// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility/accessible_tree.h"

#include "accessibility/accessible_declarations.h"
#include "forms/form.h"

#include <QAccessibleInterface>
#include <QPointF>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quiz::ui {

QRect inScreenPixels(const QWidget &w, const QRect &global) {
    const qreal f = w.devicePixelRatioF();
    const QScreen *screen = w.screen();
    if (f == 1.0 || !screen)
        return global;
    // Qt keeps a screen's top left where the screen's own pixels have it and scales from there.
    const QPointF origin = screen->geometry().topLeft();
    const auto scaled = [&](QPoint p) { return (origin + (QPointF(p) - origin) * f).toPoint(); };
    return {scaled(global.topLeft()),
            scaled(global.topLeft() + QPoint(global.width(), global.height())) - QPoint(1, 1)};
}

int indexIn(const std::vector<QAccessibleInterface *> &all, const QAccessibleInterface *iface) {
    const auto it = std::find(all.begin(), all.end(), iface);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

QAccessibleInterface *at(const std::vector<QAccessibleInterface *> &all, int index) {
    return index < 0 || index >= static_cast<int>(all.size())
               ? nullptr
               : all[static_cast<std::size_t>(index)];
}

namespace {

// A painted label (static text) or picture (graphic): a child of its form's or group's
// interface with no object of its own.
class ItemInterface final : public QAccessibleInterface {
public:
    ItemInterface(AccessibleTree &tree, const Item &item)
        : tree_(tree)
        , item_(item) {}

    [[nodiscard]] bool isValid() const override { return true; } // lives no longer than its item
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return tree_.form().windowHandle(); }
    [[nodiscard]] QAccessibleInterface *parent() const override { return tree_.parentOf(&item_); }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] Relations relations(QAccessible::Relation match) const override {
        return tree_.relationsOf(&item_, match);
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return {};
        const AccessibleDeclarations &declared = tree_.declared();
        // A picture shows no text: its text alternative stands in.
        if (item_.accessibleRole() == QAccessible::Graphic)
            return declared.nameOf(&item_, declared.alternative(item_));
        return declared.nameOf(&item_, item_.shownText());
    }
    void setText(QAccessible::Text, const QString &) override {}

    [[nodiscard]] QRect rect() const override {
        // Where the window, drawn at its scale, shows it.
        const QRect b = tree_.form().toWindow(tree_.declared().boundsOf(item_));
        return inScreenPixels(tree_.form(), {tree_.form().mapToGlobal(b.topLeft()), b.size()});
    }
    [[nodiscard]] QAccessible::Role role() const override { return item_.accessibleRole(); }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !item_.isVisible() || !tree_.form().isVisible();
        s.readOnly = true;
        return s;
    }

private:
    AccessibleTree &tree_;
    const Item &item_;
};

// The answers of a question as one group, named by the question.
class GroupInterface final : public QAccessibleInterface {
public:
    explicit GroupInterface(AccessibleTree &tree)
        : tree_(tree) {}

    [[nodiscard]] bool isValid() const override { return true; }
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return tree_.form().windowHandle(); }
    [[nodiscard]] QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(&tree_.form());
    }
    [[nodiscard]] int childCount() const override {
        return static_cast<int>(tree_.groupChildren().size());
    }
    [[nodiscard]] QAccessibleInterface *child(int index) const override {
        return at(tree_.groupChildren(), index);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *iface) const override {
        return indexIn(tree_.groupChildren(), iface);
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override {
        for (QAccessibleInterface *c : tree_.groupChildren())
            if (c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? tree_.declared().groupName() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override {
        QRect r;
        for (QAccessibleInterface *c : tree_.groupChildren())
            r = r.united(c->rect());
        return r;
    }
    // A form: both Orcas say its name once, as the focus enters it. Orca 48 takes a panel or
    // filler ancestor for the label of each radio button in it and, with no member-of
    // relation, which Qt cannot give, says it again at every move; a form ends that search.
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Form; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !tree_.form().isVisible();
        return s;
    }

private:
    AccessibleTree &tree_;
};

} // namespace

AccessibleTree::AccessibleTree(Form &form, const AccessibleDeclarations &declared)
    : form_(form)
    , declared_(declared) {}

AccessibleTree::~AccessibleTree() {
    for (const auto &entry : ids_)
        QAccessible::deleteAccessibleInterface(entry.second);
}

std::vector<QAccessibleInterface *> AccessibleTree::formChildren() {
    std::vector<QAccessibleInterface *> out;
    if (!form_.isVisible())
        return out;
    bool groupPlaced = false;
    for (const AccessibleControl &c : declared_.controls(form_)) {
        if (!inTree(c))
            continue;
        if (declared_.member(c)) {
            if (!groupPlaced)
                out.push_back(groupInterface());
            groupPlaced = true;
            continue;
        }
        out.push_back(interfaceOf(c));
    }
    return out;
}

std::vector<QAccessibleInterface *> AccessibleTree::groupChildren() {
    std::vector<QAccessibleInterface *> out;
    if (!form_.isVisible() || !declared_.hasGroup())
        return out;
    for (const AccessibleControl &c : declared_.groupMembers())
        if (inTree(c))
            out.push_back(interfaceOf(c));
    return out;
}

std::vector<QAccessibleInterface *> AccessibleTree::everything() {
    std::vector<QAccessibleInterface *> all = formChildren();
    const auto members = groupChildren();
    all.insert(all.end(), members.begin(), members.end());
    return all;
}

QAccessibleInterface *AccessibleTree::parentOf(const AccessibleControl &control) {
    if (declared_.member(control))
        return groupInterface();
    return QAccessible::queryAccessibleInterface(&form_);
}

// A label of the group is the label for it. The group names no labels of its own: a screen
// reader would say them before its name, the same words twice.
Relations AccessibleTree::relationsOf(const AccessibleControl &control,
                                      QAccessible::Relation match) {
    Relations out;
    if (declared_.groupLabel(control) && (match & QAccessible::Labelled))
        out.append({groupInterface(), QAccessible::Labelled});
    return out;
}

// Widgets and the group lie above everything painted; among painted items the first listed
// is in front.
QAccessibleInterface *AccessibleTree::childAt(int x, int y) {
    QAccessibleInterface *best = nullptr;
    std::size_t bestRank = 0;
    for (QAccessibleInterface *iface : formChildren()) {
        if (!iface->rect().contains(x, y))
            continue;
        const std::size_t rank = listingRank(iface);
        if (!best || rank < bestRank) {
            best = iface;
            bestRank = rank;
        }
    }
    return best;
}

QAccessibleInterface *AccessibleTree::interfaceOf(const AccessibleControl &control) {
    if (auto *const *w = std::get_if<QWidget *>(&control))
        return QAccessible::queryAccessibleInterface(*w);
    const Item *item = std::get<const Item *>(control);
    if (const auto it = ids_.find(item); it != ids_.end())
        return QAccessible::accessibleInterface(it->second);
    auto *iface = new ItemInterface(*this, *item);
    ids_.emplace(item, QAccessible::registerAccessibleInterface(iface)); // the cache owns it
    return iface;
}

QAccessibleInterface *AccessibleTree::groupInterface() {
    if (!groupId_)
        groupId_ = QAccessible::registerAccessibleInterface(new GroupInterface(*this));
    return QAccessible::accessibleInterface(*groupId_);
}

std::size_t AccessibleTree::listingRank(const QAccessibleInterface *iface) const {
    const auto &items = form_.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const auto it = ids_.find(items[i].get());
            it != ids_.end() && QAccessible::accessibleInterface(it->second) == iface)
            return 1 + i;
    return 0;
}

bool AccessibleTree::inTree(const AccessibleControl &c) const {
    return shown(c) && !declared_.leftOut(c);
}

} // namespace quiz::ui
