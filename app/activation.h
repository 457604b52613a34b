// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Bringing the running test forward the way the desktop allows it: window managers and
// compositors that prevent focus stealing give the keyboard only to a request that carries
// the user's own action, an X11 startup id (with its time stamp) or a Wayland activation
// token. A second start hands its own to the running copy, which asks with it.

#include <QString>
#include <QVariantMap>

class QWidget;

namespace quiz::app {

// Reads DESKTOP_STARTUP_ID and XDG_ACTIVATION_TOKEN. Call before QApplication, which takes
// them out of the environment.
void keepActivationToken();

// The platform data of org.freedesktop.Application.Activate for this start: the startup id
// ("desktop-startup-id"; on X without one from the launcher, one made now with the X server's
// current time) and the activation token ("activation-token"), where there are any.
QVariantMap activationPlatformData();

// The graphical session and display this program runs on, as a bus name element: one test
// per display, however many displays share the account's session bus.
QString displayScope();

// Brings the shown top-level window forward with the keyboard, asking with the caller's
// activation data where it carries some, and ends the caller's startup notification.
void activate(QWidget &window, const QVariantMap &platformData);

} // namespace quiz::app
