// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/form.h"
#include "windows/results_window.h"
#include "windows/test_window.h"
#include "windows/welcome_window.h"

namespace quiz::ui {

// The three windows, each created on first use and kept until the program ends.
class Program {
public:
    Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the welcome window; nothing else happens until its Start button.
    void start();

    FormSlot<FrmWelcome> frmWelcome;
    FormSlot<FrmTest> frmTest;
    FormSlot<FrmResults> frmResults;

private:
    // The test run writes into the results window before it exists; the first touch
    // creates it, hidden.
    class LazyResults final : public ResultsView {
    public:
        explicit LazyResults(FormSlot<FrmResults> &slot)
            : slot_(slot) {}
        void setVerdictCaption(VerdictCell cell, std::string_view text) override {
            slot_().setVerdictCaption(cell, text);
        }
        void setScoreCaption(std::string_view text) override { slot_().setScoreCaption(text); }
        void showWindow() override { slot_().showWindow(); }

    private:
        FormSlot<FrmResults> &slot_;
    };
    LazyResults lazyResults_{frmResults};
};

} // namespace quiz::ui
