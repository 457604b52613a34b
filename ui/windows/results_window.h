// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/form.h"
#include "forms/form_buttons.h"
#include "test_view.h"

namespace quiz::ui {

// frmResults: a verdict per question and, in a dark box, the number of right answers.
class FrmResults final : public Form, public ResultsView {
    Q_OBJECT
public:
    FrmResults();

    // ResultsView
    void setVerdictCaption(VerdictCell cell, std::string_view text) override;
    void setScoreCaption(std::string_view text) override;
    void showWindow() override;

private:
    [[nodiscard]] Label &verdictCell(VerdictCell cell) const;

    // Controls, by their design names; Label3 is a group with elements 14 and 15.
    PushButton *Command2 = nullptr;
    Label *Label14 = nullptr, *Label13 = nullptr, *Label12 = nullptr, *Label11 = nullptr,
          *Label10 = nullptr;
    Label *Label9 = nullptr, *Label8 = nullptr, *Label7 = nullptr, *Label6 = nullptr,
          *Label5 = nullptr;
    Label *Label4 = nullptr, *Label1 = nullptr;
    Label *Label3_15 = nullptr; // the score cell
    Shape *Shape1 = nullptr;
    Label *Label3_14 = nullptr;
    Label *Label2 = nullptr;
};

} // namespace quiz::ui
