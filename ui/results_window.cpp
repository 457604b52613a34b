// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results_window.h"

#include "accessibility.h"

namespace quiz::ui {

namespace {
// Builds the results form: a two-column table of five questions and their verdicts, a score over a
// shape, a title and an exit button. The constructor creates the controls and leaves the verdict
// and score labels empty. The caption setters fill those labels later, and showWindow puts the
// form on screen. Since the labels exist once construction ends, captions can be set before the
// form is shown.
const QColor kWhite(255, 255, 255);
} // namespace

// The controls come first, since the reading order and descriptions below use the pointers set
// here. Creation follows stacking, with the title last and the table from question 5 up to 1, so
// the reading order has to be given separately.
FrmResults::FrmResults()
    : Form({.name = QStringLiteral("frmResults"),
            .caption = QStringLiteral("Результаты"),
            .clientSize = {649, 480},
            .background = QColor(192, 192, 192),
            .resizable = true}) {
    auto line = [this](const char *name, QPoint from, QPoint to) {
        return &addLine({.name = QString::fromLatin1(name), .from = from, .to = to});
    };
    // A table cell: dialog font, button-text colour, centred on a role-coloured back.
    auto cell = [this](const char *name, QRect rect, const QString &caption, ColorRole back) {
        return &addLabel({.name = QString::fromLatin1(name),
                          .rect = rect,
                          .caption = caption,
                          .back = roleColor(back),
                          .alignment = Qt::AlignHCenter});
    };
    // Shared by the number and verdict cells; the two heading cells pass roles of their own.
    const ColorRole active = ColorRole::ActiveBorder;

    // Stacking order, the first listed in front. The button lies above everything painted.
    // clang-format off
    //         control        left, top, width, height           design values
    Command2 = new PushButton(*this, QStringLiteral("Command2"),
                              {456, 408, 137, 41}, QStringLiteral("Выход"),
                              designFont("MS Sans Serif", 9.75));
    // The lines are created before the cells so that the cells' backs don't cover them. Rows are
    // 24 apart but cells are 25 high, so neighbours share a pixel row: Label13 covers 272 to 296,
    // Label14 starts at 296, and Line9 runs along 296.
    line("Line10", {96, 176},  {96, 320});  // column divider
    line("Line9",  {16, 296},  {176, 296}); // row rules
    line("Line8",  {16, 272},  {176, 272});
    line("Line7",  {16, 248},  {176, 248});
    line("Line6",  {16, 224},  {176, 224});
    line("Line5",  {16, 200},  {176, 200});
    line("Line4",  {16, 320},  {176, 320}); // bottom edge
    line("Line3",  {16, 176},  {16, 320});  // left edge
    line("Line2",  {176, 176}, {176, 320}); // right edge
    line("Line1",  {16, 176},  {176, 176}); // top edge
    Label14  = cell("Label14", {96, 296, 80, 25}, {}, active); // verdicts of questions 5..1
    Label13  = cell("Label13", {96, 272, 80, 25}, {}, active);
    Label12  = cell("Label12", {96, 248, 80, 25}, {}, active);
    Label11  = cell("Label11", {96, 224, 80, 25}, {}, active);
    Label10  = cell("Label10", {96, 200, 80, 25}, {}, active);
    Label9   = cell("Label9",  {16, 296, 80, 25}, QStringLiteral("5"), active);
    Label8   = cell("Label8",  {16, 272, 80, 25}, QStringLiteral("4"), active);
    Label7   = cell("Label7",  {16, 248, 80, 25}, QStringLiteral("3"), active);
    Label6   = cell("Label6",  {16, 224, 80, 25}, QStringLiteral("2"), active);
    Label5   = cell("Label5",  {16, 200, 80, 25}, QStringLiteral("1"), active);
    Label4   = cell("Label4",  {96, 176, 80, 25}, QStringLiteral("вы ответили"),
                    ColorRole::InactiveBorder);
    Label1   = cell("Label1",  {16, 176, 80, 25}, QStringLiteral("номер вопрса"),
                    ColorRole::ScrollBar);
    // Centred on Shape1: 296 + 57/2 and 256 + 137/2 both give 324.5, and 224 + 41/2 and 184 +
    // 121/2 both give 244.5. It must be created before the shape to stay in front of it.
    Label3_15 = &addLabel({.name = QStringLiteral("Label3(15)"),
                           .rect = {296, 224, 57, 41},
                           .caption = {},
                           .textColor = kWhite,
                           .alignment = Qt::AlignHCenter,
                           .font = designFont("MS Sans Serif", 18)});
    Shape1    = &addShape(QStringLiteral("Shape1"),
                          {256, 184, 137, 121});
    // Its rectangle ends at 193 and the shape starts at 184, so the two overlap, with this label
    // behind.
    Label3_14 = &addLabel({.name = QStringLiteral("Label3(14)"),
                           .rect = {264, 128, 121, 65},
                           .caption = QStringLiteral(" Правильных ответов"),
                           .textColor = kWhite,
                           .alignment = Qt::AlignHCenter,
                           .font = designFont("MS Sans Serif", 13.5)});
    Label2    = &addLabel({.name = QStringLiteral("Label2"),
                           .rect = {112, 32, 433, 57},
                           .caption = QStringLiteral("Результаты теста"),
                           .textColor = kWhite,
                           .alignment = Qt::AlignHCenter,
                           .font = designFont("Arial", 30)});
    // clang-format on

    // The title, the table row by row, the score with its heading, Exit. Each verdict also
    // carries its question number, the score its heading.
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
    // Verdict first, then its number: Label12 goes with Label7, captioned "3".
    const std::pair<Label *, Label *> rows[] = {
        {Label10, Label5}, {Label11, Label6}, {Label12, Label7}, {Label13, Label8}, {Label14, Label9}};
    // clang-format on
    for (const auto &[verdict, number] : rows)
        describeBy(*this, verdict, {Label1, number});
    describeBy(*this, Label3_15, {Label3_14});

    // With the form as context object, the connection ends when the form is destroyed.
    connect(Command2, &QPushButton::clicked, this, [] { endProgram(); });
}

// Const, yet it returns a label that can be changed, because constness stops at the pointer
// members.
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
    // Reached only by a value outside the enumerators above, which then gets question 1's cell.
    // Without a default case, compilers can warn when a new enumerator is not handled.
    return *Label10;
}

// The cell is chosen by label, not by question number: question 1 is Label10 and question 5 is
// Label14.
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
