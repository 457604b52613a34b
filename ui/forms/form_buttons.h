// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The controls that are real widgets above the painted ones: push buttons and an indexed
// group of answer buttons, with the window's keyboard behaviour and its one focus cue.

#include <QButtonGroup>
#include <QFont>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>

#include <vector>

namespace quiz::ui {

class Form;

class PushButton final : public QPushButton {
    Q_OBJECT
public:
    PushButton(Form &form, const QString &name, QRect rect, const QString &caption,
               const QFont &font);

protected:
    bool event(QEvent *event) override; // notes keyboard use in the window
    // Return and Enter press it as Space does: down on the press, clicked on the release.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Not left down by a press whose release never comes to it.
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override; // with the window's one focus cue
};

class AnswerButton final : public QRadioButton {
    Q_OBJECT
public:
    AnswerButton(Form &form, const QString &name, QRect rect, const QFont &font);

protected:
    bool event(QEvent *event) override; // notes keyboard use in the window
    // The whole rectangle takes the click, not just the indicator and the text.
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;
    // Qt takes Tab focus away from the other buttons of a group; every answer stays a stop.
    void focusInEvent(QFocusEvent *event) override;
    // The arrow keys move the focus among the visible answers and choose the answer they
    // reach, as in every desktop's radio groups. Return and Enter on a chosen answer press
    // the window's default button, which acts on their release; on one not chosen, nothing.
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override; // with the window's one focus cue
};

// An indexed, exclusive group of answer buttons.
class AnswerGroup {
public:
    AnswerGroup(Form &form, QString name);

    AnswerButton &add(int index, QRect rect, const QFont &font);
    [[nodiscard]] AnswerButton &button(int index) const;

    void setCaption(int index, const QString &caption);
    void setVisible(int index, bool visible);
    void clearSelected(int index);
    [[nodiscard]] bool isSelected(int index) const;

private:
    Form &form_;
    QString name_;
    QButtonGroup *group_;
    std::vector<AnswerButton *> buttons_; // by index; owned by the form
};

} // namespace quiz::ui
