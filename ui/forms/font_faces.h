// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The installed faces that stand for the design's fonts on this system.

#include <QStringList>

#include <string_view>

namespace quiz::ui {

// The faces for a design family ("Arial", "MS Sans Serif"), best first: the first of them
// with Cyrillic letters is used, else the first.
QStringList facesFor(std::string_view family);

// The small italic serif face of the pictures' labels, best first.
QStringList serifFaces();

} // namespace quiz::ui
