// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility/accessible_registry.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QPointer>

#include <utility>

namespace quiz::ui {

namespace {

const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");

// What Qt's bridge sends the registry at its start: the program's root, by the bridge's own
// name on the bus, embedded in the registry's desktop.
void embed(const QDBusConnection &bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kRegistry, kRoot, QStringLiteral("org.a11y.atspi.Socket"), QStringLiteral("Embed"));
    QDBusArgument root;
    root.beginStructure();
    root << bus.baseService() << QDBusObjectPath(kRoot);
    root.endStructure();
    call << QVariant::fromValue(root);
    // The answer (the desktop's own reference) is nothing the program needs.
    call.setAutoStartService(false);
    QDBusConnection(bus).send(call);
}

// Qt's bridge reads the registry's listeners once (GetRegisteredEvents) and only then starts
// following their registrations: a screen reader whose listeners arrive in between, as when it
// starts with the program and both wait for the registry's start, would never be sent those
// events. A listener registered and taken back again, of a kind Qt ignores, makes the
// registry announce both, and the bridge reads the whole list again.
void askBridgeToReadListeners(const QDBusConnection &bus) {
    const QString path = QStringLiteral("/org/a11y/atspi/registry");
    const QString event = QStringLiteral("document:load-complete");
    for (const auto *method : {"RegisterEvent", "DeregisterEvent"}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kRegistry, path, kRegistry, QString::fromLatin1(method));
        call << event;
        call.setAutoStartService(false);
        QDBusConnection(bus).send(call);
    }
}

} // namespace

void followRegistry() {
    static QPointer<QDBusServiceWatcher> watcher;
    if (watcher || !QCoreApplication::instance())
        return;
    // Qt's bridge names its connection to the accessibility bus "a11y"; it is made a moment
    // after the start, once the session bus has told the bus's address.
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    watcher = new QDBusServiceWatcher(kRegistry, bus, QDBusServiceWatcher::WatchForOwnerChange,
                                      QCoreApplication::instance());
    // With no registry running yet, the one being started for the bridge's own call gets that
    // call: the first owner to come is told already.
    QString told = bus.interface()->serviceOwner(kRegistry);
    bool first = told.isEmpty();
    // The bridge follows registrations by now: it was made in the same turn as the connection.
    askBridgeToReadListeners(bus);
    QObject::connect(
        watcher, &QDBusServiceWatcher::serviceOwnerChanged, watcher,
        [bus, told, first](const QString &, const QString &, const QString &owner) mutable {
            if (owner.isEmpty() || owner == told)
                return;
            told = owner;
            if (std::exchange(first, false))
                return;
            embed(bus);
        });
}

} // namespace quiz::ui
