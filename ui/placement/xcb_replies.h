// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What every X11 file of the program asks of xcb: Qt's own connection, replies freed as
// xcb wants, one atom, a property that names a window.

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quiz::ui::xcb {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T *reply) {
    return {reply, &std::free};
}

// Qt's connection to the X server; none on another platform or before QGuiApplication.
inline xcb_connection_t *qtConnection() {
    const auto *x =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x ? x->connection() : nullptr;
}

inline xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    auto r = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window a property of this one names, if it has one.
inline xcb_window_t windowIn(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property) {
    auto r = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
}

} // namespace quiz::ui::xcb
