// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility/accessible_notices.h"

#include "accessibility/accessible_declarations.h"
#include "accessibility/accessible_registry.h"
#include "accessibility/accessible_tree.h"
#include "forms/form.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QChildEvent>
#include <QEvent>
#include <QWidget>

namespace quiz::ui {

namespace {
// Turns changes of the form into accessibility events, from two sources: the form's signals for
// painted items and an event filter for widgets. Showing the form announces the whole tree and
// records each name in told_; later changes are compared with that record, so only a different
// name is sent. Hiding the form empties it, and the next showing starts afresh.
void send(QAccessibleInterface *iface, QAccessible::Event type) {
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}
} // namespace

AccessibleNotices::AccessibleNotices(Form &form, const AccessibleDeclarations &declared,
                                     AccessibleTree &tree)
    : form_(form)
    , declared_(declared)
    , tree_(tree) {
    // Any caption may feed a declared name, so the names are compared again whichever label
    // changed.
    connect(&form, &Form::captionChanged, this, [this](const Label &) { refreshNames(); });
    connect(&form, &Form::itemShownOrHidden, this, [this](const Item &item) {
        if (readable(item))
            shownOrHidden(&item);
    });
    const auto widgets = form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : widgets)
        w->installEventFilter(this);
    form.installEventFilter(this); // for buttons made later, and the form's own showing
}

bool AccessibleNotices::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &form_) {
        if (event->type() == QEvent::ChildAdded) {
            // A child may still be under construction when this event comes, so only its widget
            // flag is asked, not its class.
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::Show) {
            arrived();
        } else if (event->type() == QEvent::Hide) {
            told_.clear();
        }
        // Events are only watched: returning false lets the form handle them as usual.
        return false;
    }
    // The ToParent events come when a child itself is shown or hidden. Plain Show also reaches the
    // children when the form appears, which arrived() already covers.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->parentWidget() == &form_)
            shownOrHidden(w);
    return false;
}

void AccessibleNotices::arrived() {
    // Comes before the activity test, so it runs at each showing even when no client is listening.
    followRegistry();
    told_.clear();
    // With no bridge, nothing hears the tree: its names are not worked out at all.
    if (!QAccessible::isActive())
        return;
    for (QAccessibleInterface *iface : tree_.everything()) {
        told_[iface] = iface->text(QAccessible::Name);
        send(iface, QAccessible::ObjectCreated);
        send(iface, QAccessible::ObjectShow);
    }
}

void AccessibleNotices::shownOrHidden(const AccessibleControl &control) {
    // Changes made while the form is off screen need no event: arrived() announces the tree as it
    // then stands.
    if (!form_.isVisible() || declared_.leftOut(control))
        return;
    send(tree_.interfaceOf(control),
         shown(control) ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
    refreshNames();
}

void AccessibleNotices::refreshNames() {
    if (!form_.isVisible() || !QAccessible::isActive())
        return;
    followRegistry();
    for (QAccessibleInterface *iface : tree_.everything()) {
        // Widgets without a declared name are skipped; interfaces with no object behind them go on
        // to the comparison.
        if (iface->object() && !declared_.named(iface->object()))
            continue;
        const QString name = iface->text(QAccessible::Name);
        const auto it = told_.find(iface);
        // A control missing from told_, such as one shown after the form arrived, counts as
        // changed and is recorded here.
        if (it != told_.end() && it->second == name)
            continue;
        told_[iface] = name;
        send(iface, QAccessible::NameChanged);
    }
}

} // namespace quiz::ui
