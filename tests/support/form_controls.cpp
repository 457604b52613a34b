// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form_controls.h"

#include <stdexcept>

namespace quiz::ui {

namespace {
// Being noreturn lets the lookups below, which return references, end in this call without a
// return value.
[[noreturn]] void missing(const Form &form, const char *kind, QStringView name) {
    throw std::out_of_range(QStringLiteral("%1 has no %2 %3")
                                .arg(form.objectName(), QLatin1String(kind), name)
                                .toStdString());
}
} // namespace

QAbstractButton &Controls::button(QStringView name) const {
    // Only direct children count, so a button nested inside another child widget is reported as
    // missing.
    if (auto *b = form_.findChild<QAbstractButton *>(name.toString(), Qt::FindDirectChildrenOnly))
        return *b;
    missing(form_, "button", name);
}

QAbstractButton &Controls::answer(int index) const {
    // Index 2 looks up "optVar(2)"; an index without a button throws from there.
    return button(QStringLiteral("optVar(%1)").arg(index));
}

const Item &Controls::item(QStringView name) const {
    for (const auto &i : form_.items())
        if (i->name() == name)
            return *i;
    missing(form_, "control", name);
}

const Label &Controls::label(QStringView name) const {
    // An unknown name already throws inside item() as a "control"; a null cast means the item
    // exists but is no label.
    if (const auto *l = dynamic_cast<const Label *>(&item(name)))
        return *l;
    missing(form_, "label", name);
}

} // namespace quiz::ui
