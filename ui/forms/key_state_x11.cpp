// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/key_state.h"

#include "placement/xcb_replies.h"

namespace quiz::ui {

using xcb::owned;

bool keyStillDown(quint32 nativeScanCode) {
    // On X the scan code is the key code, 8 to 255.
    if (nativeScanCode < 8 || nativeScanCode > 255)
        return false;
    xcb_connection_t *c = xcb::qtConnection();
    if (!c)
        return false;
    auto keymap = owned(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    return keymap && (keymap->keys[nativeScanCode / 8] & (1u << (nativeScanCode % 8))) != 0;
}

} // namespace quiz::ui
