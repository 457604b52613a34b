// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "single_instance.h"

#include "activation.h"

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
// Application interface has them. The name the test owns adds its display: with
// dbus-user-session every login of one account shares the bus, and a student on another
// display of the same account gets a test of their own.
const QString kAppId = QStringLiteral("io.github.hyperbola_quiz.HyperbolaQuiz");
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
    // The caller's startup id or activation token carries the user's action, which a window
    // manager that prevents focus stealing wants before it gives the keyboard away.
    void Activate(const QVariantMap &platformData) {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->isVisible()) // hidden forms stay hidden
                activate(*w, platformData);
    }
};

} // namespace

bool handedToRunningCopy() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return false;
    const QString name = kAppId + QLatin1Char('.') + displayScope();
    // The door first, the name after: a second start that finds the name finds the door.
    auto *door = new FrontDoor(QCoreApplication::instance());
    if (!bus.registerObject(kPath, door, QDBusConnection::ExportAllSlots)) {
        delete door;
        return false;
    }
    const auto claimed = names->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid() || claimed.value() != QDBusConnectionInterface::ServiceNotRegistered)
        return false; // ours now, or the bus could not say: the start goes on
    bus.unregisterObject(kPath);
    delete door;

    QDBusMessage request =
        QDBusMessage::createMethodCall(name, kPath, kInterface, QStringLiteral("Activate"));
    request << activationPlatformData();
    const QDBusMessage answer = bus.call(request, QDBus::Block, kAnswerMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace quiz::app

#include "single_instance.moc"
