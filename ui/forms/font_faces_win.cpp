// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/font_faces.h"

#include "forms/forms_theme.h"

namespace quiz::ui {

// Windows has the design's faces themselves. "MS Sans Serif" is a bitmap face there, drawn
// at a few sizes only, which cannot follow the windows' scale: its TrueType successor,
// "Microsoft Sans Serif", has the same letters and widths at every size. Where a face is
// missing (Wine on Linux, a trimmed system), its metric twin of the Liberation family.
QStringList facesFor(std::string_view family) {
    if (family == "MS Sans Serif")
        return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")};
    if (family == "Arial")
        return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    return {qs(family)};
}

QStringList serifFaces() {
    return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
}

} // namespace quiz::ui
