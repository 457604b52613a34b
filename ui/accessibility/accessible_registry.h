// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program found again after the accessibility registry restarts. Qt tells the registry of
// the program once, when its bridge first connects to the accessibility bus; a registry
// started again (killed, crashed, updated) knows no application, and a screen reader started
// after that would find none. Inside the accessibility side only.

namespace quiz::ui {

// From the first call at which Qt's bridge is connected on, every new owner of the registry's
// name is told of the program as the bridge told the first; at that first call the bridge is
// also made to read the registry's listeners again, so that none registered during its own
// start is missed. Cheap to call often: windows call
// it as they show and change.
void followRegistry();

} // namespace quiz::ui
