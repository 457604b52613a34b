// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The accessible tree of one window, as a client walks it: its children in reading order,
// the group, parents, relations and what lies at a point. Inside the accessibility side only.

#include "accessibility/accessibility.h"

#include <QAccessible>
#include <QList>
#include <QPair>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

class QAccessibleInterface;
class QRect;
class QWidget;

namespace quiz::ui {

// A rectangle in Qt's screen coordinates, of a control of `w`'s window, in the screen's own
// pixels, as assistive technology measures the screen (a magnifier follows the focus there).
// Qt's bridge reports what an interface's rect() says, in Qt's unscaled units at a scale of
// 150 % or 200 % (QT_SCALE_FACTOR, Xft.dpi), Qt 6.4 and 6.8 alike; every interface of the
// program reports this instead, and hit tests compare against it.
[[nodiscard]] QRect inScreenPixels(const QWidget &w, const QRect &global);

class AccessibleDeclarations;

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

// Children listed by a function, for the form, the group and the program alike.
int indexIn(const std::vector<QAccessibleInterface *> &all, const QAccessibleInterface *iface);
QAccessibleInterface *at(const std::vector<QAccessibleInterface *> &all, int index);

class AccessibleTree {
public:
    AccessibleTree(Form &form, const AccessibleDeclarations &declared);
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree &) = delete;
    AccessibleTree &operator=(const AccessibleTree &) = delete;

    [[nodiscard]] Form &form() const { return form_; }
    [[nodiscard]] const AccessibleDeclarations &declared() const { return declared_; }

    // The children of the form's interface: nothing while the form is hidden, so nothing on a
    // window not yet shown can be read or cached by a client.
    [[nodiscard]] std::vector<QAccessibleInterface *> formChildren();
    [[nodiscard]] std::vector<QAccessibleInterface *> groupChildren();
    // Everything on the form, the group's members too.
    [[nodiscard]] std::vector<QAccessibleInterface *> everything();

    [[nodiscard]] QAccessibleInterface *parentOf(const AccessibleControl &control);
    [[nodiscard]] Relations relationsOf(const AccessibleControl &control,
                                        QAccessible::Relation match);
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y);

    QAccessibleInterface *interfaceOf(const AccessibleControl &control);
    QAccessibleInterface *groupInterface();

private:
    // 0 for widgets and the group, 1 + listing position for painted items.
    [[nodiscard]] std::size_t listingRank(const QAccessibleInterface *iface) const;
    [[nodiscard]] bool inTree(const AccessibleControl &c) const;

    Form &form_;
    const AccessibleDeclarations &declared_;
    std::map<const Item *, QAccessible::Id> ids_; // interfaces of painted items, made on demand
    std::optional<QAccessible::Id> groupId_;
};

} // namespace quiz::ui
