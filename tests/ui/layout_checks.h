// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whole-window checks of the texts a window shows, as drawn at its scale and on its screen.

#include "forms/form.h"

#include <string>

namespace quiz::ui {

// Every text the window shows now, painted labels and button captions alike, fits its
// rectangle (no line beyond it, so none cut and none wrapped past a one-line design) and shows
// against what is really drawn behind it: each text is drawn and taken away again in the
// window as it stands, so whatever lies in front of it or beneath it in the stacking order
// counts. `where` names the window's state in the failure messages.
void expectTextsShown(Form &form, const std::string &where);

// Plays a whole run on the program's windows as they come up, with mixed answers, and checks
// every window at every question.
class Program;
void expectEveryWindowsTextsShown(Program &program);

} // namespace quiz::ui
