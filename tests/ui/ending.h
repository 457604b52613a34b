// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Watching a program end inside a test: how often it ended, and which windows were closed.

#include "forms/form.h"
#include "forms/forms_ending.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <set>

class Ending : public QObject {
public:
    Ending() {
        quiz::ui::setProgramEnd([this] { ++ends; });
        qApp->installEventFilter(this);
    }
    ~Ending() override {
        qApp->removeEventFilter(this);
        quiz::ui::setProgramEnd({});
    }
    Ending(const Ending &) = delete;
    Ending &operator=(const Ending &) = delete;

    // Whether every window of the program, shown or hidden, has been closed.
    [[nodiscard]] bool closedEveryWindow() const {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<quiz::ui::Form *>(w) && (w->isVisible() || !closed.count(w)))
                return false;
        return true;
    }

    int ends = 0;
    std::set<const QObject *> closed;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Close && o->isWidgetType())
            closed.insert(o);
        return false;
    }
};
