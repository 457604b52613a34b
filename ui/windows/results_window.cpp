// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/results_window.h"

#include "accessibility/accessibility.h"
#include "forms/forms_ending.h"

namespace quiz::ui {

FrmResults::FrmResults()
    : Form({.name = QStringLiteral("frmResults"),
            .caption = QStringLiteral("Результаты"),
            .clientSize = {649, 480},
            .background = QColor(192, 192, 192),
            .resizable = true,
            // Exit, the only control, is reached by Tab: a second Return or Space after the
            // last question's, meant for it, would otherwise end the program with the results
            // unread.
            .focusFirstOnShow = false}) {
    const QColor active = roleColor(ColorRole::ActiveBorder);

    // Stacking order, the first listed in front. The button lies above everything painted.
    // clang-format off
    //         control        left, top, width, height           design values
    Command2 = new PushButton(*this, QStringLiteral("Command2"),
                              {456, 408, 137, 41}, QStringLiteral("Выход"),
                              buttonFont());
    addLine(u"Line10", {96, 176},  {96, 320});  // column divider
    addLine(u"Line9",  {16, 296},  {176, 296}); // row rules
    addLine(u"Line8",  {16, 272},  {176, 272});
    addLine(u"Line7",  {16, 248},  {176, 248});
    addLine(u"Line6",  {16, 224},  {176, 224});
    addLine(u"Line5",  {16, 200},  {176, 200});
    addLine(u"Line4",  {16, 320},  {176, 320}); // bottom edge
    addLine(u"Line3",  {16, 176},  {16, 320});  // left edge
    addLine(u"Line2",  {176, 176}, {176, 320}); // right edge
    addLine(u"Line1",  {16, 176},  {176, 176}); // top edge
    Label14  = &addCell(u"Label14", {96, 296, 80, 25}, {}, active); // verdicts of questions 5..1
    Label13  = &addCell(u"Label13", {96, 272, 80, 25}, {}, active);
    Label12  = &addCell(u"Label12", {96, 248, 80, 25}, {}, active);
    Label11  = &addCell(u"Label11", {96, 224, 80, 25}, {}, active);
    Label10  = &addCell(u"Label10", {96, 200, 80, 25}, {}, active);
    Label9   = &addCell(u"Label9",  {16, 296, 80, 25}, QStringLiteral("5"), active);
    Label8   = &addCell(u"Label8",  {16, 272, 80, 25}, QStringLiteral("4"), active);
    Label7   = &addCell(u"Label7",  {16, 248, 80, 25}, QStringLiteral("3"), active);
    Label6   = &addCell(u"Label6",  {16, 224, 80, 25}, QStringLiteral("2"), active);
    Label5   = &addCell(u"Label5",  {16, 200, 80, 25}, QStringLiteral("1"), active);
    Label4   = &addCell(u"Label4",  {96, 176, 80, 25}, QStringLiteral("вы ответили"),
                        roleColor(ColorRole::InactiveBorder));
    Label1   = &addCell(u"Label1",  {16, 176, 80, 25}, QStringLiteral("номер вопрса"),
                        roleColor(ColorRole::ScrollBar));
    Label3_15 = &addLabel({.name = QStringLiteral("Label3(15)"),
                           .rect = {296, 224, 57, 41},
                           .caption = {},
                           .textColor = kWhiteText,
                           .alignment = Qt::AlignHCenter,
                           .font = designFont("MS Sans Serif", 18)});
    Shape1    = &addShape(QStringLiteral("Shape1"),
                          {256, 184, 137, 121});
    Label3_14 = &addLabel({.name = QStringLiteral("Label3(14)"),
                           .rect = {264, 128, 121, 65},
                           .caption = QStringLiteral(" Правильных ответов"),
                           .textColor = kWhiteText,
                           .alignment = Qt::AlignHCenter,
                           .font = designFont("MS Sans Serif", 13.5)});
    Label2    = &addLabel({.name = QStringLiteral("Label2"),
                           .rect = {112, 32, 433, 57},
                           .caption = QStringLiteral("Результаты теста"),
                           .textColor = kWhiteText,
                           .alignment = Qt::AlignHCenter,
                           .font = designFont("Arial", 30)});
    // clang-format on

    // The title, the table row by row, the score, Exit. The window is named by its heading;
    // each verdict is said with its question number and the score with its heading, so a
    // screen reader reads every one on arrival (it skips labels of fewer than three words, and
    // reads by position: the score, above the table, first).
    // clang-format off
    setReadingOrder(*this, {Label2,
                            Label1,  Label4,
                            Label5,  Label10,
                            Label6,  Label11,
                            Label7,  Label12,
                            Label8,  Label13,
                            Label9,  Label14,
                            Label3_14, Label3_15,
                            Command2});
    const std::pair<Label *, Label *> rows[] = {
        {Label10, Label5}, {Label11, Label6}, {Label12, Label7}, {Label13, Label8}, {Label14, Label9}};
    // clang-format on
    setSpokenName(*this, this, [this] { return Label2->caption(); });
    // The design's heading is misspelt on screen; it is said as a teacher reads it aloud.
    setSpokenName(*this, Label1, [] { return QStringLiteral("номер вопроса"); });
    // Each returns a QString: a string builder returned as such would refer to captions gone.
    for (const auto &[verdict, number] : rows)
        setSpokenName(*this, verdict, [verdict = verdict, number = number]() -> QString {
            return QStringLiteral("Вопрос ") + number->caption() + QStringLiteral(", ") +
                   verdict->caption();
        });
    setSpokenName(*this, Label3_15, [this]() -> QString {
        return Label3_14->caption() + QStringLiteral(", ") + Label3_15->caption();
    });
    for (const auto &[verdict, number] : rows)
        mergeInto(*this, *verdict, {number});
    mergeInto(*this, *Label3_15, {Label3_14});

    connect(Command2, &QPushButton::clicked, this, [] { endProgram(); });
}

Label &FrmResults::verdictCell(VerdictCell cell) const {
    switch (cell) {
    case VerdictCell::Label10:
        return *Label10;
    case VerdictCell::Label11:
        return *Label11;
    case VerdictCell::Label12:
        return *Label12;
    case VerdictCell::Label13:
        return *Label13;
    case VerdictCell::Label14:
        return *Label14;
    }
    return *Label10;
}

void FrmResults::setVerdictCaption(VerdictCell cell, std::string_view text) {
    verdictCell(cell).setCaption(qs(text));
}
void FrmResults::setScoreCaption(std::string_view text) {
    Label3_15->setCaption(qs(text));
}
void FrmResults::showWindow() {
    showForm();
}

} // namespace quiz::ui
