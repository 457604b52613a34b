// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// On Windows screen readers ask the program itself, through UI Automation, which Qt's bridge
// answers for every window as it is asked: there is no registry that could forget it.

#include "accessibility/accessible_registry.h"

namespace quiz::ui {

void followRegistry() {}

} // namespace quiz::ui
