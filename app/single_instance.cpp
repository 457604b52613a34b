// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "single_instance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>
#include <QWidget>

namespace quiz::app {

namespace {

// The menu entry's reverse-DNS id, and the object path made from it, as the freedesktop
// Application interface has them.
const QString kName = QStringLiteral("io.github.hyperbola_quiz.HyperbolaQuiz");
const QString kPath = QStringLiteral("/io/github/hyperbola_quiz/HyperbolaQuiz");
const QString kInterface = QStringLiteral("org.freedesktop.Application");

// A running copy that does not answer in this time is taken for hung: the start goes on.
constexpr int kAnswerMs = 5000;

// What the running copy offers the session: Activate brings its shown window to the front.
class FrontDoor final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    using QObject::QObject;

public slots:
    // The platform data (a startup id, an activation token) is not needed: the window
    // manager is asked for the activation as the program's own.
    void Activate(const QVariantMap &platformData) {
        Q_UNUSED(platformData)
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (!w->isVisible())
                continue; // hidden forms stay hidden
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->raise();
            w->activateWindow();
        }
    }
};

} // namespace

bool handedToRunningCopy() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return false;
    // The door first, the name after: a second start that finds the name finds the door.
    auto *door = new FrontDoor(QCoreApplication::instance());
    if (!bus.registerObject(kPath, door, QDBusConnection::ExportAllSlots)) {
        delete door;
        return false;
    }
    const auto claimed = names->registerService(kName, QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid() || claimed.value() != QDBusConnectionInterface::ServiceNotRegistered)
        return false; // ours now, or the bus could not say: the start goes on
    bus.unregisterObject(kPath);
    delete door;

    QDBusMessage activate =
        QDBusMessage::createMethodCall(kName, kPath, kInterface, QStringLiteral("Activate"));
    activate << QVariantMap();
    const QDBusMessage answer = bus.call(activate, QDBus::Block, kAnswerMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace quiz::app

#include "single_instance.moc"
