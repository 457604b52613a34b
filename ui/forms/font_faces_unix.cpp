// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/font_faces.h"

#include "forms/forms_theme.h"

namespace quiz::ui {

QStringList facesFor(std::string_view family) {
    // Liberation Sans is metric-compatible with Arial; the old bitmap dialog face has no
    // scalable Linux twin, and Liberation Sans is the closest in width. DejaVu Sans where
    // Liberation has no Cyrillic.
    if (family == "Arial" || family == "MS Sans Serif")
        return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    return {qs(family), QStringLiteral("DejaVu Sans")};
}

QStringList serifFaces() {
    return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
}

} // namespace quiz::ui
