// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/form.h"
#include "forms/form_buttons.h"

#include <functional>

namespace quiz::ui {

// frmWelcome: the title, the rules and the Start button.
class FrmWelcome final : public Form {
    Q_OBJECT
public:
    explicit FrmWelcome(std::function<void()> onStart);

private:
    PushButton *Command1 = nullptr;
    Label *Label3 = nullptr;
    Label *Label2 = nullptr;
    Label *Label1 = nullptr;
};

} // namespace quiz::ui
