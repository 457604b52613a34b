// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/form.h"
#include "forms/form_buttons.h"
#include "test_run.h"
#include "test_view.h"

namespace quiz::ui {

// frmTest: the question, its answers, the graph for question 4 and the advance button.
// Everything it shows after creation is set by the test run it holds.
class FrmTest final : public Form, public TestView {
    Q_OBJECT
public:
    explicit FrmTest(ResultsView &results);

    void load() override; // starts the test run

    [[nodiscard]] TestRun &run() { return run_; }

    // TestView
    void setNumberCaption(std::string_view text) override;
    void setQuestionCaption(std::string_view text) override;
    void setAnswerCaption(int index, std::string_view text) override;
    void setAnswerVisible(int index, bool visible) override;
    void clearAnswerSelected(int index) override;
    [[nodiscard]] bool answerSelected(int index) const override;
    void setPanelHeight(int pixels) override;
    void setPictureVisible(bool visible) override;
    void setAdvanceCaption(std::string_view text) override;
    void hideWindow() override;

private:
    // Controls, by their design names.
    AnswerGroup optVar{*this, QStringLiteral("optVar")};
    PushButton *Command1 = nullptr;
    PictureBox *Image1 = nullptr;
    Label *Label6 = nullptr;
    Label *Label4 = nullptr;
    Shape *Shape1 = nullptr;
    Label *lblQuestion = nullptr;

    TestRun run_;
};

} // namespace quiz::ui
