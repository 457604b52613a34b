// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a window declares for assistive technology (reading order, merged captions, spoken
// names, its group, text alternatives), and the lookups the tree makes in it. Inside the
// accessibility side only.

#include "accessibility/accessibility.h"

#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QObject;

namespace quiz::ui {

// An item a screen reader can read: a label or a picture, not a line or a shape.
bool readable(const Item &item);
bool shown(const AccessibleControl &control);

class AccessibleDeclarations {
public:
    void setOrder(std::vector<AccessibleControl> order) { order_ = std::move(order); }
    void merge(const Item &into, std::vector<const Item *> from);
    void setName(const AccessibleControl &control, AccessibleText name);
    void setGroup(AccessibleText name, std::vector<AccessibleControl> labels,
                  std::vector<AccessibleControl> members);
    void setAlternative(const Item &item, const QString &text) { alternatives_[&item] = text; }

    // Every control of `form` in reading order, hidden ones too: the declared order, then the
    // rest.
    [[nodiscard]] std::vector<AccessibleControl> controls(const Form &form) const;
    // Said by the control it is merged into, so not in the tree itself.
    [[nodiscard]] bool leftOut(const AccessibleControl &c) const;
    [[nodiscard]] bool hasGroup() const { return group_.has_value(); }
    [[nodiscard]] bool member(const AccessibleControl &c) const;
    [[nodiscard]] bool groupLabel(const AccessibleControl &c) const;
    // The group's members, or none.
    [[nodiscard]] std::vector<AccessibleControl> groupMembers() const;

    // Where an item is on screen, with the items merged into it.
    [[nodiscard]] QRect boundsOf(const Item &item) const;
    // The declared name if there is one, else the caption given; spoken either way.
    [[nodiscard]] QString nameOf(const AccessibleControl &control, const QString &caption) const;
    [[nodiscard]] QString groupName() const;
    [[nodiscard]] QString alternative(const Item &item) const;
    // A widget whose name is declared here, so its name changes are told for it.
    [[nodiscard]] bool named(const QObject *object) const;

private:
    struct Group {
        AccessibleText name;
        std::vector<AccessibleControl> labels;
        std::vector<AccessibleControl> members;
    };

    std::vector<AccessibleControl> order_;
    std::vector<AccessibleControl> leftOut_;
    std::map<const Item *, std::vector<const Item *>> merged_;
    std::vector<std::pair<AccessibleControl, AccessibleText>> names_;
    std::optional<Group> group_;
    std::map<const Item *, QString> alternatives_;
};

} // namespace quiz::ui
