// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// A settings manager of the smallest kind, as GNOME's settings daemon is to X clients: owns
// the first screen's _XSETTINGS_S0 selection and offers one setting, Net/ThemeName, the GTK
// theme named on the command line. Prints "ready" once it owns the selection and holds it
// until its standard input closes.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

void put32(std::string &out, uint32_t v) { // in the host's order, which byte 0 declares
    out.append(reinterpret_cast<const char *>(&v), 4);
}
void put16(std::string &out, uint16_t v) {
    out.append(reinterpret_cast<const char *>(&v), 2);
}
void padded(std::string &out, const std::string &s) {
    out += s;
    out.append((4 - s.size() % 4) % 4, '\0');
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: xsettings_owner THEME\n", stderr);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const uint16_t one = 1;
    std::string settings;
    settings.push_back(*reinterpret_cast<const char *>(&one) == 1 ? '\0' : '\1');
    settings.append(3, '\0');
    put32(settings, 0);       // serial
    put32(settings, 1);       // one setting
    settings.push_back('\1'); // a string
    settings.push_back('\0');
    const std::string name = "Net/ThemeName";
    put16(settings, static_cast<uint16_t>(name.size()));
    padded(settings, name);
    put32(settings, 0);
    const std::string theme = argv[1];
    put32(settings, static_cast<uint32_t>(theme.size()));
    padded(settings, theme);
    const xcb_atom_t property = atom(c, "_XSETTINGS_SETTINGS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, property, 8,
                        static_cast<uint32_t>(settings.size()), settings.data());
    xcb_set_selection_owner(c, window, atom(c, "_XSETTINGS_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
    xcb_get_input_focus_reply_t *sync =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr); // all of it done
    std::free(sync);
    std::puts("ready");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    xcb_disconnect(c);
    return 0;
}
