// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a window tells those who hold a copy of its accessible tree: its controls arriving as
// it comes on screen, controls shown and hidden, and names that changed. Inside the
// accessibility side only.

#include "accessibility/accessibility.h"

#include <QObject>
#include <QString>

#include <map>

class QAccessibleInterface;

namespace quiz::ui {

class AccessibleDeclarations;
class AccessibleTree;

class AccessibleNotices final : public QObject {
    Q_OBJECT
public:
    AccessibleNotices(Form &form, const AccessibleDeclarations &declared, AccessibleTree &tree);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The form came on screen: its controls exist for a client from now on, and are showing.
    void arrived();
    // Shown: the form or the group gained a child; hidden: lost one. Names may follow.
    void shownOrHidden(const AccessibleControl &control);
    // Tells a name change only while the form shows, and only for names that changed.
    // Buttons tell their own caption changes.
    void refreshNames();

    Form &form_;
    const AccessibleDeclarations &declared_;
    AccessibleTree &tree_;
    std::map<QAccessibleInterface *, QString> told_; // names as last told, while shown
};

} // namespace quiz::ui
