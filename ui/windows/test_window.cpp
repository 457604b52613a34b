// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/test_window.h"

#include "accessibility/accessibility.h"
#include "pictures/pictures.h"

namespace quiz::ui {

namespace {
const QColor kBlue(87, 117, 238);
const QColor kBlack(0, 0, 0);
} // namespace

FrmTest::FrmTest(ResultsView &results)
    : Form({.name = QStringLiteral("frmTest"),
            .caption = QStringLiteral("Тест   График функции y=k/x"),
            .clientSize = {914, 632},
            .background = roleColor(ColorRole::WindowBackground),
            .resizable = true})
    , run_(*this, results) {
    const QFont font = buttonFont();

    // Stacking order, the first listed in front. Buttons lie above everything painted.
    // clang-format off
    //         control       left, top, width, height
    optVar.add(4,            {608, 352, 265, 65}, font);
    Command1 = new PushButton(*this, QStringLiteral("Command1"),
                             {32, 496, 145, 41}, QStringLiteral("Следующий вопрос"), font);
    optVar.add(3,            {608, 280, 265, 65}, font);
    optVar.add(2,            {608, 216, 265, 57}, font);
    optVar.add(1,            {608, 152, 265, 57}, font);
    optVar.add(0,            {608, 88,  265, 57}, font);
    Image1 = &addPicture(QStringLiteral("Image1"),
                         {216, 168, 360, 359},
                         [](qreal dpr) -> const QImage & {
                             return graphPicture(dpr, highContrast());
                         });
    addLine({.name = QStringLiteral("Line2"),
                 .from = {24, 40}, .to = {24, 352}, .width = 3, .color = kBlue});
    addLine({.name = QStringLiteral("Line1"),
                 .from = {8, 80}, .to = {752, 80}, .width = 3, .color = kBlue});
    Label6 = &addLabel({.name = QStringLiteral("Label6"),
                        .rect = {40, 48, 169, 33},
                        .caption = QStringLiteral("Вопрос №1"),
                        .textColor = kBlue,
                        .font = designFont("Arial", 18, true)});
    Label4 = &addLabel({.name = QStringLiteral("Label4"),
                        .rect = {672, 56, 151, 22},
                        .caption = QStringLiteral("Варианты ответа"),
                        .textColor = kWhiteText,
                        .alignment = Qt::AlignHCenter,
                        .font = designFont("Arial", 14.25),
                        .autoSize = true});
    Shape1 = &addShape(QStringLiteral("Shape1"),
                       {600, 48, 281, 409});
    lblQuestion = &addLabel({.name = QStringLiteral("lblQuestion"),
                             .rect = {40, 88, 391, 253},
                             .caption = QStringLiteral("Здесь вопрос"),
                             .textColor = kBlack,
                             .alignment = Qt::AlignLeft,
                             .wordWrap = true,
                             .font = designFont("Arial", 15.75)});
    // clang-format on

    // lblQuestion, optVar 0-3, Label4 and Label6 come first; only buttons take the focus.
    setFocusOrder({&optVar.button(0), &optVar.button(1), &optVar.button(2), &optVar.button(3),
                   Command1, &optVar.button(4)});

    // Read as laid out: number and question, the graph under it, then the answers and the
    // button. The answers are one group named by the number, the question and, when it shows,
    // the graph: a screen reader says it once as the focus enters, not with every answer.
    setReadingOrder(*this,
                    {Label6, lblQuestion, Image1, Label4, &optVar.button(0), &optVar.button(1),
                     &optVar.button(2), &optVar.button(3), &optVar.button(4), Command1});
    const QString graph =
        QStringLiteral("График функции y = 2/x, гипербола в первой и третьей четвертях");
    setTextAlternative(*this, *Image1, graph);
    groupControls(*this,
                  [this, graph] {
                      QString name = Label6->caption().trimmed() + QStringLiteral(". ") +
                                     lblQuestion->caption().trimmed();
                      if (Image1->isVisible())
                          name += QStringLiteral(". ") + graph;
                      return name;
                  },
                  {Label6, lblQuestion, Image1},
                  {Label4, &optVar.button(0), &optVar.button(1), &optVar.button(2),
                   &optVar.button(3), &optVar.button(4)});

    setDefaultButton(Command1);

    connect(Command1, &QPushButton::clicked, this, [this] {
        run_.Advance();
        // A new question starts at its first answer, and a second Return skips nothing.
        if (isVisible())
            focusFirst();
    });
}

void FrmTest::load() {
    run_.Start();
}

void FrmTest::setNumberCaption(std::string_view text) {
    Label6->setCaption(qs(text));
}
void FrmTest::setQuestionCaption(std::string_view text) {
    lblQuestion->setCaption(qs(text));
}
void FrmTest::setAnswerCaption(int index, std::string_view text) {
    optVar.setCaption(index, qs(text));
}
void FrmTest::setAnswerVisible(int index, bool visible) {
    optVar.setVisible(index, visible);
}
void FrmTest::clearAnswerSelected(int index) {
    optVar.clearSelected(index);
}
bool FrmTest::answerSelected(int index) const {
    return optVar.isSelected(index);
}
void FrmTest::setPanelHeight(int pixels) {
    Shape1->setHeight(pixels);
}
void FrmTest::setPictureVisible(bool visible) {
    Image1->setVisible(visible);
}
void FrmTest::setAdvanceCaption(std::string_view text) {
    Command1->setText(qs(text));
}
void FrmTest::hideWindow() {
    hideForm();
}

} // namespace quiz::ui
