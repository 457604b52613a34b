// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A window manager that behaves as icewm and openbox were seen to on a loaded machine, every
// time: it frames a window later than the program first places it, with a frame other than
// the usual guess, and it drops the first move asked for after framing (keeping the size).
// A program that trusts its own idea of where its window went leaves it a title bar off the
// work area. It leaves a 26-pixel panel at the bottom of the screen, as icewm's taskbar does.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLeft = 5, kRight = 5, kTop = 24, kBottom = 5; // as icewm's
constexpr int kPanel = 26;
constexpr auto kFramingTakes = std::chrono::milliseconds(150);

xcb_connection_t *c = nullptr;
xcb_screen_t *screen = nullptr;

xcb_atom_t atom(const char *name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void setCardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                  const std::vector<uint32_t> &values) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 32,
                        static_cast<uint32_t>(values.size()), values.data());
}

struct Client {
    xcb_window_t frame;
    int x, y; // the client area's top left on the root window
    uint16_t w, h;
    bool dropNextMove; // the first move after framing is lost
};
std::map<xcb_window_t, Client> clients;

void tellClient(xcb_window_t id, const Client &cl) {
    // A synthetic ConfigureNotify says where the client is on the root window (ICCCM 4.2.3).
    xcb_configure_notify_event_t e{};
    e.response_type = XCB_CONFIGURE_NOTIFY;
    e.event = id;
    e.window = id;
    e.x = static_cast<int16_t>(cl.x);
    e.y = static_cast<int16_t>(cl.y);
    e.width = cl.w;
    e.height = cl.h;
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&e));
}

void placeFrame(const Client &cl) {
    const uint32_t values[] = {
        static_cast<uint32_t>(cl.x - kLeft), static_cast<uint32_t>(cl.y - kTop),
        static_cast<uint32_t>(cl.w + kLeft + kRight), static_cast<uint32_t>(cl.h + kTop + kBottom)};
    xcb_configure_window(c, cl.frame,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void frame(xcb_window_t id, xcb_atom_t extents) {
    std::this_thread::sleep_for(kFramingTakes);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!g)
        return;
    // Static gravity, as the program asks: the client area stays where it was put.
    Client cl{xcb_generate_id(c), g->x, g->y, g->width, g->height, true};
    const uint32_t frameValues[] = {0x808080, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                  XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(
        c, XCB_COPY_FROM_PARENT, cl.frame, screen->root, static_cast<int16_t>(cl.x - kLeft),
        static_cast<int16_t>(cl.y - kTop), static_cast<uint16_t>(cl.w + kLeft + kRight),
        static_cast<uint16_t>(cl.h + kTop + kBottom), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, frameValues);
    const uint32_t noBorder[] = {0};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_BORDER_WIDTH, noBorder);
    setCardinals(id, extents, XCB_ATOM_CARDINAL, {kLeft, kRight, kTop, kBottom});
    xcb_reparent_window(c, id, cl.frame, kLeft, kTop);
    xcb_map_window(c, id);
    xcb_map_window(c, cl.frame);
    tellClient(id, cl);
    clients[id] = cl;
}

void configure(const xcb_configure_request_event_t &e) {
    auto it = clients.find(e.window);
    if (it == clients.end()) {
        // Not framed (yet): as asked.
        std::vector<uint32_t> values;
        const uint16_t order[] = {XCB_CONFIG_WINDOW_X, XCB_CONFIG_WINDOW_Y, XCB_CONFIG_WINDOW_WIDTH,
                                  XCB_CONFIG_WINDOW_HEIGHT, XCB_CONFIG_WINDOW_BORDER_WIDTH};
        const int given[] = {e.x, e.y, e.width, e.height, e.border_width};
        uint16_t mask = 0;
        for (int i = 0; i < 5; ++i)
            if (e.value_mask & order[i]) {
                mask |= order[i];
                values.push_back(static_cast<uint32_t>(given[i]));
            }
        xcb_configure_window(c, e.window, mask, values.data());
        return;
    }
    Client &cl = it->second;
    if (e.value_mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT)) {
        if (e.value_mask & XCB_CONFIG_WINDOW_WIDTH)
            cl.w = e.width;
        if (e.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            cl.h = e.height;
        const uint32_t size[] = {cl.w, cl.h};
        xcb_configure_window(c, e.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    }
    const bool moves = (e.value_mask & XCB_CONFIG_WINDOW_X && e.x != cl.x) ||
                       (e.value_mask & XCB_CONFIG_WINDOW_Y && e.y != cl.y);
    if (moves && cl.dropNextMove) {
        cl.dropNextMove = false;
    } else if (moves) {
        if (e.value_mask & XCB_CONFIG_WINDOW_X)
            cl.x = e.x;
        if (e.value_mask & XCB_CONFIG_WINDOW_Y)
            cl.y = e.y;
    }
    placeFrame(cl);
    tellClient(e.window, cl);
}

void release(xcb_window_t id, bool gone) {
    auto it = clients.find(id);
    if (it == clients.end())
        return;
    if (!gone)
        xcb_reparent_window(c, id, screen->root, static_cast<int16_t>(it->second.x),
                            static_cast<int16_t>(it->second.y));
    xcb_destroy_window(c, it->second.frame);
    clients.erase(it);
}

} // namespace

int main() {
    int number = 0;
    c = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "late_frame_wm: no display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number; ++i)
        xcb_screen_next(&it);
    screen = it.data;

    const uint32_t rootMask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    if (auto *error = xcb_request_check(c, xcb_change_window_attributes_checked(
                                               c, screen->root, XCB_CW_EVENT_MASK, rootMask))) {
        std::free(error);
        std::fprintf(stderr, "late_frame_wm: another window manager runs\n");
        return 1;
    }

    // Enough of EWMH for the desk to see who manages the screen, and for Qt to read the
    // work area and the frame.
    const xcb_atom_t supported = atom("_NET_SUPPORTED"), check = atom("_NET_SUPPORTING_WM_CHECK"),
                     name = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING"),
                     workArea = atom("_NET_WORKAREA"), extents = atom("_NET_FRAME_EXTENTS");
    const xcb_window_t checkWindow = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, checkWindow, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    for (xcb_window_t w : {screen->root, checkWindow})
        setCardinals(w, check, XCB_ATOM_WINDOW, {checkWindow});
    const std::string wmName = "LateFrame";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, checkWindow, name, utf8, 8,
                        static_cast<uint32_t>(wmName.size()), wmName.data());
    setCardinals(screen->root, supported, XCB_ATOM_ATOM,
                 {supported, check, name, workArea, extents});
    setCardinals(
        screen->root, workArea, XCB_ATOM_CARDINAL,
        {0, 0, screen->width_in_pixels, static_cast<uint32_t>(screen->height_in_pixels - kPanel)});
    xcb_flush(c);

    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const auto *e = reinterpret_cast<xcb_map_request_event_t *>(event);
            if (!clients.count(e->window))
                frame(e->window, extents);
            else
                xcb_map_window(c, e->window);
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            configure(*reinterpret_cast<xcb_configure_request_event_t *>(event));
            break;
        case XCB_UNMAP_NOTIFY: {
            const auto *e = reinterpret_cast<xcb_unmap_notify_event_t *>(event);
            auto found = clients.find(e->window);
            if (found != clients.end() && e->event == found->second.frame)
                release(e->window, false);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            release(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window, true);
            break;
        default:
            break;
        }
        std::free(event);
        xcb_flush(c);
    }
    return 0;
}
