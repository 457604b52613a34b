// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility/accessible_declarations.h"

#include "forms/form.h"

#include <QAccessible>
#include <QWidget>

#include <algorithm>

namespace quiz::ui {

namespace {
// Keeps a window's declarations as bare pointers and functions, and answers lookups from them
// later. The setters only record: names are worked out at each lookup and passed through
// speakable(), so they follow the captions of the moment. Controls match by kind and pointer,
// never by caption. Items and widgets are not owned here.
bool contains(const std::vector<AccessibleControl> &list, const AccessibleControl &c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
} // namespace

bool readable(const Item &item) {
    return item.accessibleRole() != QAccessible::NoRole;
}

bool shown(const AccessibleControl &control) {
    if (const auto *item = std::get_if<const Item *>(&control))
        return (*item)->isVisible();
    // isHidden() reads the widget's own flag; isVisible() would also be false for every button of
    // a form that is itself not showing.
    return !std::get<QWidget *>(control)->isHidden();
}

void AccessibleDeclarations::merge(const Item &into, std::vector<const Item *> from) {
    // Must run before the move below, which empties `from`.
    for (const Item *item : from)
        leftOut_.emplace_back(item);
    merged_[&into] = std::move(from);
}

void AccessibleDeclarations::setName(const AccessibleControl &control, AccessibleText name) {
    names_.emplace_back(control, std::move(name));
}

void AccessibleDeclarations::setGroup(AccessibleText name, std::vector<AccessibleControl> labels,
                                      std::vector<AccessibleControl> members) {
    // A form has one group at most: a second call replaces the first.
    group_ = Group{std::move(name), std::move(labels), std::move(members)};
}

std::vector<AccessibleControl> AccessibleDeclarations::controls(const Form &form) const {
    // With B, A declared and items A, C made, the result is B, A, C, then the undeclared widgets.
    // Declared controls are not tested for being readable.
    std::vector<AccessibleControl> all = order_;
    for (const auto &item : form.items())
        if (readable(*item) && !contains(all, item.get()))
            all.emplace_back(static_cast<const Item *>(item.get()));
    const auto widgets = form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Child dialogs and popups are windows of their own, so they are no controls of this form.
    for (QWidget *w : widgets)
        if (!w->isWindow() && !contains(all, w))
            all.emplace_back(w);
    return all;
}

bool AccessibleDeclarations::leftOut(const AccessibleControl &c) const {
    return contains(leftOut_, c);
}

bool AccessibleDeclarations::member(const AccessibleControl &c) const {
    return group_ && contains(group_->members, c);
}

bool AccessibleDeclarations::groupLabel(const AccessibleControl &c) const {
    return group_ && contains(group_->labels, c);
}

std::vector<AccessibleControl> AccessibleDeclarations::groupMembers() const {
    return group_ ? group_->members : std::vector<AccessibleControl>{};
}

QRect AccessibleDeclarations::boundsOf(const Item &item) const {
    QRect b = item.bounds();
    if (const auto it = merged_.find(&item); it != merged_.end())
        for (const Item *from : it->second)
            b = b.united(from->bounds());
    return b;
}

QString AccessibleDeclarations::nameOf(const AccessibleControl &control,
                                       const QString &caption) const {
    for (const auto &[c, name] : names_)
        if (c == control)
            return speakable(name());
    return speakable(caption);
}

QString AccessibleDeclarations::groupName() const {
    return group_ ? speakable(group_->name()) : QString();
}

QString AccessibleDeclarations::alternative(const Item &item) const {
    const auto it = alternatives_.find(&item);
    return it == alternatives_.end() ? QString() : it->second;
}

bool AccessibleDeclarations::named(const QObject *object) const {
    // Only widget entries can match; a name declared for a painted item is passed over.
    return std::any_of(names_.begin(), names_.end(), [object](const auto &entry) {
        const auto *const *w = std::get_if<QWidget *>(&entry.first);
        return w && *w == object;
    });
}

} // namespace quiz::ui
