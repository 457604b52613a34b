// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Test support: a window's controls found by their design names, for the tests, the soak and
// the benchmarks, which drive the windows as a user would. Not part of the program.

#include "forms/form.h"

#include <QAbstractButton>
#include <QStringView>

namespace quiz::ui {

class Controls {
public:
    explicit Controls(const Form &form)
        : form_(form) {}

    // A push button or an answer button ("Command1", "optVar(2)"); throws if there is none.
    [[nodiscard]] QAbstractButton &button(QStringView name) const;
    // Answer `index` of the window's answer group "optVar".
    [[nodiscard]] QAbstractButton &answer(int index) const;
    // A painted control; throws if there is none or it is not a label.
    [[nodiscard]] const Item &item(QStringView name) const;
    [[nodiscard]] const Label &label(QStringView name) const;

private:
    const Form &form_;
};

} // namespace quiz::ui
