// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A small window with every control kind of the forms layer, for the widget tests.

#include "forms/form.h"
#include "forms/form_buttons.h"

#include <QImage>

namespace quiz::ui {

// Every control kind, stacked the way a design lists them (first in front).
struct SampleForm : Form {
    Label *front;
    Label *behind;
    Label *text;
    Line *rule;
    Shape *panel;
    PictureBox *picture;
    PushButton *button;
    // Initialised before the constructor body runs, so the group is ready when answers are added
    // to it there.
    AnswerGroup answers{*this, QStringLiteral("optVar")};
    // Counts the calls of load(), so a test can tell whether and how often it ran.
    int loads = 0;
    // Shared by every SampleForm and alive until the program ends, so the picture's callback can
    // hand out a reference to it.
    static inline QImage image = [] {
        QImage i(20, 10, QImage::Format_RGB32);
        i.fill(QColor(0, 200, 0));
        return i;
    }();

    explicit SampleForm(QColor back = QColor(255, 255, 255))
        : Form({QStringLiteral("frmSample"), QStringLiteral("Образец"), {300, 200}, back, true}) {
        button = new PushButton(*this, QStringLiteral("Command1"), {200, 160, 90, 30},
                                QStringLiteral("Далее"), buttonFont());
        answers.add(0, {150, 10, 120, 30}, buttonFont());
        answers.add(1, {150, 50, 120, 30}, buttonFont());
        answers.add(2, {150, 90, 120, 30}, buttonFont());
        answers.setCaption(0, QStringLiteral("5"));
        answers.setCaption(1, QStringLiteral("1/5"));
        answers.setCaption(2, QStringLiteral("-5"));
        rule = &addLine({QStringLiteral("Line1"), {0, 100}, {140, 100}, 3, QColor(0, 0, 255)});
        // Added before the panel and inside its rectangle, so it lies in front of it.
        front = &addLabel({.name = QStringLiteral("Label1"),
                           .rect = {10, 10, 40, 20},
                           .caption = {},
                           .back = QColor(255, 0, 0)});
        panel = &addShape(QStringLiteral("Shape1"), {0, 0, 100, 120});
        // Added after the panel and only partly under it: it spans x 60 to 120 and the panel ends
        // at 100, so 20 units stick out on the right.
        behind = &addLabel({.name = QStringLiteral("Label2"),
                            .rect = {60, 10, 60, 20},
                            .caption = {},
                            .back = QColor(0, 0, 255)});
        text = &addLabel({.name = QStringLiteral("Label3"),
                          .rect = {10, 130, 120, 60},
                          .caption = QStringLiteral("Жж Жж Жж Жж Жж Жж Жж"),
                          .textColor = QColor(0, 0, 0),
                          .wordWrap = true,
                          .font = designFont("Arial", 14.25)});
        // The image's own size, 20 by 10. The callback ignores its argument and gives the same
        // image each time; without the spelled-out return type the lambda would return a copy
        // instead of a reference.
        picture = &addPicture(QStringLiteral("Image1"), {10, 40, 20, 10},
                              [](qreal) -> const QImage & { return image; });
    }
    void load() override { ++loads; }
};

} // namespace quiz::ui
