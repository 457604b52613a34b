// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/desktop_contrast.h"
#include "forms/desktop_contrast_platform.h"
#include "placement/xcb_replies.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstring>
#include <string>
#include <utility>

namespace quiz::ui {

using xcb::owned;

QByteArray readXSettings() {
    xcb_connection_t *c = xcb::qtConnection();
    if (!c)
        return {};
    // Both atoms asked at once, then the owner, then the property: three round trips. The
    // first screen's manager: Qt's windows go there.
    const std::string selection = "_XSETTINGS_S0";
    const char settings[] = "_XSETTINGS_SETTINGS";
    const auto selectionCookie =
        xcb_intern_atom(c, 1, static_cast<uint16_t>(selection.size()), selection.c_str());
    const auto settingsCookie =
        xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(settings)), settings);
    auto selectionAtom = owned(xcb_intern_atom_reply(c, selectionCookie, nullptr));
    auto settingsAtom = owned(xcb_intern_atom_reply(c, settingsCookie, nullptr));
    // Atoms only exist once a settings manager has made them.
    if (!selectionAtom || !settingsAtom || selectionAtom->atom == XCB_ATOM_NONE ||
        settingsAtom->atom == XCB_ATOM_NONE)
        return {};
    auto owner = owned(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selectionAtom->atom), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    auto property =
        owned(xcb_get_property_reply(c,
                                     xcb_get_property(c, 0, owner->owner, settingsAtom->atom,
                                                      XCB_GET_PROPERTY_TYPE_ANY, 0, 64 * 1024),
                                     nullptr));
    if (!property || property->format != 8)
        return {};
    return {static_cast<const char *>(xcb_get_property_value(property.get())),
            xcb_get_property_value_length(property.get())};
}

// The desktops here say it through their themes and settings, read above.
bool systemAsksForHighContrast() {
    return false;
}

namespace {
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kContrast = QStringLiteral("contrast");

// The portal's word that a setting changed, for contrast only.
class ContrastFollower final : public QObject {
    Q_OBJECT
public:
    ContrastFollower(std::function<void(bool)> answer, QObject *parent)
        : QObject(parent)
        , answer_(std::move(answer)) {}

public Q_SLOTS:
    void settingChanged(const QDBusMessage &message) {
        const QList<QVariant> args = message.arguments();
        if (args.size() == 3 && args[0].toString() == kAppearance &&
            args[1].toString() == kContrast)
            answer_(qvariant_cast<QDBusVariant>(args[2]).variant().toUInt() == 1);
    }

private:
    std::function<void(bool)> answer_;
};
} // namespace

void askPortalForContrast(std::function<void(bool)> answer) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Followed before it is asked, so no change after the answer is missed. From any sender:
    // a name to match would cost a blocking owner lookup at start.
    bus.connect(QString(), kPortalPath, kSettings, QStringLiteral("SettingChanged"),
                new ContrastFollower(answer, qGuiApp), SLOT(settingChanged(QDBusMessage)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortal, kPortalPath, kSettings, QStringLiteral("Read"));
    call << kAppearance << kContrast;
    // Not started on demand: a desktop without the portal running does not get one for this.
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qGuiApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answer = std::move(answer)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *w;
                         if (reply.isError())
                             return;
                         // Read wraps the value in one more variant.
                         QVariant v = reply.value().variant();
                         if (v.canConvert<QDBusVariant>())
                             v = qvariant_cast<QDBusVariant>(v).variant();
                         answer(v.toUInt() == 1);
                     });
}

} // namespace quiz::ui

#include "desktop_contrast_unix.moc"
