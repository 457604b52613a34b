// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start.h"

// Arguments are ignored, silently.
int main() {
    return quiz::app::startProgram();
}
