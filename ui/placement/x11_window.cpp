// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement/x11_window.h"
#include "placement/xcb_replies.h"

#include <xcb/xcb.h>

#include <cstring>
#include <utility>

namespace quiz::ui::x11 {

namespace {

using xcb::owned;
using xcb::windowIn;

xcb_atom_t frameExtentsAtom(xcb_connection_t *c) {
    static const xcb_atom_t atom = xcb::atom(c, "_NET_FRAME_EXTENTS");
    return atom;
}

} // namespace

bool available() {
    return xcb::qtConnection() != nullptr;
}

std::optional<Geometry> geometryOf(const QWindow &window) {
    xcb_connection_t *c = xcb::qtConnection();
    if (!c || !window.handle())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = frameExtentsAtom(c);
    // Asked together, answered in one wait: this comes before the first paint. On a display
    // of one X screen the window's root is known, and its place there is asked with the rest.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    const xcb_window_t onlyRoot =
        screens.rem == 1 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
    const auto geometryAsked = xcb_get_geometry(c, id);
    const auto extentsAsked = xcb_get_property(c, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4);
    std::optional<xcb_translate_coordinates_cookie_t> placeAsked;
    if (onlyRoot != XCB_WINDOW_NONE)
        placeAsked = xcb_translate_coordinates(c, id, onlyRoot, 0, 0);
    auto geometry = owned(xcb_get_geometry_reply(c, geometryAsked, nullptr));
    auto property = owned(xcb_get_property_reply(c, extentsAsked, nullptr));
    if (placeAsked && (!geometry || geometry->root != onlyRoot)) {
        xcb_discard_reply(c, placeAsked->sequence);
        placeAsked.reset();
    }
    if (!geometry)
        return std::nullopt;
    if (!placeAsked)
        placeAsked = xcb_translate_coordinates(c, id, geometry->root, 0, 0);
    auto onRoot = owned(xcb_translate_coordinates_reply(c, *placeAsked, nullptr));
    if (!onRoot)
        return std::nullopt;
    Geometry p{QPoint(onRoot->dst_x, onRoot->dst_y), QSize(geometry->width, geometry->height),
               std::nullopt};
    if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == 16) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
        // left, right, top, bottom
        p.frame = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                           static_cast<int>(v[3]));
    }
    return p;
}

bool windowManagerRuns() {
    xcb_connection_t *c = xcb::qtConnection();
    if (!c)
        return true;
    // The first screen: a display of several X screens is not the program's.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!it.rem)
        return false;
    const xcb_window_t root = it.data->root;
    // Asked together, answered in one wait each time: this may come before the first paint.
    static const auto atoms = [c] {
        constexpr const char *selection = "WM_S0";
        constexpr const char *check = "_NET_SUPPORTING_WM_CHECK";
        const auto a =
            xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(selection)), selection);
        const auto b = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(check)), check);
        auto ra = owned(xcb_intern_atom_reply(c, a, nullptr));
        auto rb = owned(xcb_intern_atom_reply(c, b, nullptr));
        return std::pair{ra ? ra->atom : xcb_atom_t{XCB_ATOM_NONE},
                         rb ? rb->atom : xcb_atom_t{XCB_ATOM_NONE}};
    }();
    const auto [selection, check] = atoms;
    const auto ownerAsked = xcb_get_selection_owner(c, selection);
    const auto namedAsked = xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
    auto owner = owned(xcb_get_selection_owner_reply(c, ownerAsked, nullptr));
    auto named = owned(xcb_get_property_reply(c, namedAsked, nullptr));
    if (owner && owner->owner != XCB_WINDOW_NONE)
        return true;
    // A window manager that takes no selection still names a check window of its own, which
    // names itself; one that has ended leaves a name of a window no longer there.
    if (!named || named->format != 32 || xcb_get_property_value_length(named.get()) != 4)
        return false;
    const xcb_window_t window =
        *static_cast<const xcb_window_t *>(xcb_get_property_value(named.get()));
    return window != XCB_WINDOW_NONE && windowIn(c, window, check) == window;
}

void configureClient(const QWindow &window, QRect client) {
    xcb_connection_t *c = xcb::qtConnection();
    if (!c || !window.handle())
        return;
    const uint32_t values[] = {static_cast<uint32_t>(client.x()), static_cast<uint32_t>(client.y()),
                               static_cast<uint32_t>(client.width()),
                               static_cast<uint32_t>(client.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

} // namespace quiz::ui::x11
