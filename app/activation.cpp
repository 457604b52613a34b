// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "activation.h"

#include "placement/xcb_replies.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace quiz::app {

namespace {

std::string g_startupId; // DESKTOP_STARTUP_ID as this start was given it
std::string g_token;     // XDG_ACTIVATION_TOKEN likewise

const QString kStartupIdKey = QStringLiteral("desktop-startup-id");
const QString kTokenKey = QStringLiteral("activation-token");

using ui::xcb::atom;
using ui::xcb::owned;
using ui::xcb::qtConnection;

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_window_t rootOf(xcb_connection_t *c) {
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The X server's time now: the time stamp of a property change on a window of a connection of
// our own, as ICCCM has clients learn it. Qt's connection is not used: its event thread takes
// the events.
std::optional<uint32_t> serverTime() {
    const char *display = std::getenv("DISPLAY");
    xcb_connection_t *c = xcb_connect(display, nullptr);
    std::optional<uint32_t> time;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, rootOf(c), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(c);
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        for (int waits = 0; !time && waits < 20;) {
            xcb_generic_event_t *e = xcb_poll_for_event(c);
            if (!e) {
                if (xcb_connection_has_error(c))
                    break;
                waits += poll(&p, 1, 100) <= 0 ? 1 : 0;
                continue;
            }
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                time = reinterpret_cast<xcb_property_notify_event_t *>(e)->time;
            std::free(e);
        }
    }
    xcb_disconnect(c);
    return time;
}

// The time stamp a startup id carries after "_TIME", as launchers write it.
std::optional<uint32_t> timeOf(const std::string &id) {
    const auto at = id.rfind("_TIME");
    if (at == std::string::npos)
        return std::nullopt;
    char *end = nullptr;
    const unsigned long t = std::strtoul(id.c_str() + at + 5, &end, 10);
    if (end == id.c_str() + at + 5 || *end != '\0' || t == 0 || t > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(t);
}

bool wmSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t wanted) {
    auto r = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!r || r->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == wanted)
            return true;
    return false;
}

// The startup notification's end ("remove"), so the launcher's busy cursor stops: the
// message in 20-byte pieces to the root, the first as _NET_STARTUP_INFO_BEGIN.
void endStartup(xcb_connection_t *c, xcb_window_t root, xcb_window_t from, const std::string &id) {
    std::string text = "remove: ID=";
    for (const char ch : id) {
        if (ch == ' ' || ch == '"' || ch == '\\')
            text += '\\';
        text += ch;
    }
    text += '\0';
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    for (std::size_t at = 0; at < text.size(); at += 20) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 8;
        m.window = from;
        m.type = at == 0 ? begin : more;
        std::memcpy(m.data.data8, text.data() + at, std::min<std::size_t>(20, text.size() - at));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<char *>(&m));
    }
}

// _NET_ACTIVE_WINDOW as an application asks it (source 1), with the time of the user's
// action: the window manager compares it with the last action it saw. False when no window
// manager takes the request.
bool askWindowManager(QWindow &window, std::optional<uint32_t> userTime) {
    xcb_connection_t *c = qtConnection();
    if (!c)
        return false;
    const xcb_window_t root = rootOf(c);
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
    if (!wmSupports(c, root, active))
        return false;
    if (!userTime)
        userTime = serverTime();
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = static_cast<xcb_window_t>(window.winId());
    m.type = active;
    m.data.data32[0] = 1;
    m.data.data32[1] = userTime.value_or(XCB_CURRENT_TIME);
    m.data.data32[2] = ui::xcb::windowIn(c, root, active);
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<char *>(&m));
    xcb_flush(c);
    return true;
}

// A bus name element holds letters, digits and "_" only: anything else is "_" and its code.
QString nameElement(const char *kind, const std::string &what) {
    QString element = QLatin1String(kind);
    static const char hex[] = "0123456789abcdef";
    for (const char ch : what) {
        const auto code = static_cast<unsigned char>(ch);
        if (code < 0x80 && std::isalnum(code)) {
            element += QLatin1Char(ch);
        } else {
            element += QLatin1Char('_');
            element += QLatin1Char(hex[code >> 4]);
            element += QLatin1Char(hex[code & 15]);
        }
    }
    return element;
}

std::string env(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

} // namespace

void keepActivationToken() {
    g_startupId = env("DESKTOP_STARTUP_ID");
    g_token = env("XDG_ACTIVATION_TOKEN");
}

QVariantMap activationPlatformData() {
    QVariantMap data;
    std::string id = g_startupId;
    if (id.empty() && onX11())
        if (const auto now = serverTime())
            id = "hyperbola-quiz-" + std::to_string(getpid()) + "_TIME" + std::to_string(*now);
    if (!id.empty())
        data.insert(kStartupIdKey, QString::fromStdString(id));
    if (!g_token.empty())
        data.insert(kTokenKey, QString::fromStdString(g_token));
    return data;
}

QString displayScope() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // host:number, the screen left out: ":0", "unix:0" and ":0.0" are one display.
        std::string display = env("DISPLAY");
        const auto colon = display.rfind(':');
        std::string host = colon == std::string::npos ? "" : display.substr(0, colon);
        std::string number = colon == std::string::npos ? display : display.substr(colon + 1);
        number = number.substr(0, number.find('.'));
        if (host == "unix")
            host.clear();
        return nameElement("X11_", host + ":" + number);
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const std::string name = env("WAYLAND_DISPLAY");
        return nameElement("Wayland_", name.empty() ? "wayland-0" : name);
    }
    return nameElement("Platform_", platform.toStdString());
}

void activate(QWidget &window, const QVariantMap &platformData) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    QWindow *handle = window.windowHandle();
    const std::string id = platformData.value(kStartupIdKey).toString().toStdString();
    if (handle && onX11()) {
        if (!askWindowManager(*handle, timeOf(id)))
            window.activateWindow(); // no window manager: Qt gives the focus itself
        if (!id.empty())
            if (xcb_connection_t *c = qtConnection()) {
                endStartup(c, rootOf(c), static_cast<xcb_window_t>(handle->winId()), id);
                xcb_flush(c);
            }
        return;
    }
    // Qt's Wayland plugin activates with the token in the environment, and takes it out.
    const QString token = platformData.value(kTokenKey).toString();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    window.activateWindow();
}

} // namespace quiz::app
