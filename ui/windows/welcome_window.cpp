// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/welcome_window.h"

#include "accessibility/accessibility.h"

namespace quiz::ui {

namespace {
const QColor kBack(181, 205, 255);
} // namespace

FrmWelcome::FrmWelcome(std::function<void()> onStart)
    : Form({.name = QStringLiteral("frmWelcome"),
            .caption = QStringLiteral("График функции y=k/x"),
            .clientSize = {640, 480},
            .background = kBack,
            .resizable = false}) {
    // Stacking order, the first listed in front. The button lies above everything painted.
    // clang-format off
    //         control        left, top, width, height           design values
    Command1 = new PushButton(*this, QStringLiteral("Command1"),
                              {264, 312, 121, 33}, QStringLiteral("Начать тест"),
                              buttonFont());
    addLine(u"Line4",  {544, 296}, {544, 432}); // frame around the button
    addLine(u"Line3",  {544, 432}, {104, 432});
    addLine(u"Line2",  {104, 296}, {104, 432});
    addLine(u"Line1",  {104, 296}, {544, 296});
    Label3 = &addLabel({.name = QStringLiteral("Label3"),
                        .rect = {24, 168, 593, 65},
                        .caption = QStringLiteral(
                            "Вам необходимо отметить переключатель, соответствующий номеру "
                            "правильного ответа и нажать кнопку Следующий вопрос.   "
                            "В каждом вопросе правильный ответ только один!"),
                        .wordWrap = true,
                        .font = designFont("Arial", 14.25)});
    Label2 = &addLabel({.name = QStringLiteral("Label2"),
                        .rect = {24, 120, 593, 25},
                        .caption = QStringLiteral("Тест состоит из 5 вопросов."),
                        .wordWrap = true,
                        .font = designFont("Arial", 14.25)});
    addLine(u"Line16", {8, 72},   {632, 72});   // frame around the title
    addLine(u"Line15", {8, 16},   {8, 72});
    addLine(u"Line14", {632, 16}, {632, 72});
    addLine(u"Line13", {8, 16},   {632, 16});
    // "у" and "х" in the title are Cyrillic, "k" is Latin.
    Label1 = &addLabel({.name = QStringLiteral("Label1"),
                        .rect = {16, 24, 617, 41},
                        .caption = QStringLiteral("Тест \"График функции у=k/х\""),
                        .textColor = kWhiteText,
                        .back = kBack,
                        .alignment = Qt::AlignHCenter,
                        .font = designFont("Arial", 21.75)});
    // clang-format on

    setReadingOrder(*this, {Label1, Label2, Label3, Command1});

    connect(Command1, &QPushButton::clicked, this, std::move(onStart));
}

} // namespace quiz::ui
