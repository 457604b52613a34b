// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start.h"

#include "activation.h"
#include "font_setup.h"
#include "forms/forms_theme.h"
#include "held_output.h"
#include "lost_display.h"
#include "messages.h"
#include "single_instance.h"
#include "start_deadline.h"
#include "start_limits.h"
#include "wayland_session.h"
#include "windows/program.h"

#include <QApplication>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace quiz::app {

namespace {

bool set(const char *name) {
    const char *v = std::getenv(name);
    return v && *v;
}

// A platform that needs no display server (offscreen, minimal...) was asked for by name.
bool displaylessPlatform() {
    const char *p = std::getenv("QT_QPA_PLATFORM");
    return p && *p && std::strncmp(p, "xcb", 3) != 0 && std::strncmp(p, "wayland", 7) != 0;
}

// A session bus to find the accessibility bus on: its address, or the usual socket.
bool sessionBus() {
    if (const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::strncmp(address, "disabled:", 9) != 0;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

} // namespace

int startProgram(const std::function<void(ui::Program &)> &started) {
    openStandardDescriptors();
    if (!displaylessPlatform() && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "hyperbola-quiz: %s\n",
                     tr("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it "
                        "from a graphical desktop session"));
        return 1;
    }

    if (const auto line = tooFewDescriptors()) {
        std::fprintf(stderr, "hyperbola-quiz: %s\n", line->c_str());
        return 1;
    }
    keepToOneHeapUnderAMemoryLimit();
    dropRefusedScaleFactor();
    findTheRuntimeFolder();

    // A display server that hangs up as the connection starts must not kill the program
    // silently by SIGPIPE: ignored, the write fails and the held output says why.
    std::signal(SIGPIPE, SIG_IGN);

    // Qt decides once, at start, whether to talk to the accessibility bus, and by default only
    // when a screen reader already runs: one started later would hear nothing.
    if (sessionBus())
        setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);

    keepActivationToken();
    ui::declineDesktopSettings();
    preferX11OnWayland();

    armStartDeadline();
    HeldStartOutput held;
    // The program takes no command line: Qt's own options (-reverse, -style, -stylesheet,
    // -platform, -display...) would change its look or open files, so Qt sees the name alone.
    // A fixed name also keeps the window class the same however the program was started.
    static char name[] = "hyperbola-quiz";
    static char *qtArgv[] = {name, nullptr};
    static int qtArgc = 1;
    // Qt sets this locale as it starts; set first, its call changes nothing the font thread
    // reads. No change to the environment from here on.
    std::setlocale(LC_ALL, "");
    EarlyFontSetup fonts;
    QApplication app(qtArgc, qtArgv);
    fonts.join();
    startDeadlineConnected();
    held.passOn();
    sayWhenTheDisplayIsLost();
    keepPaintingOnOneThread();
    // Short of memory, a test would end midway: said now, before any window.
    if (const auto line = tooLittleMemoryForARun()) {
        std::fprintf(stderr, "hyperbola-quiz: %s\n", line->c_str());
        return 1;
    }

    ui::initPlatform(app);
    int code = 0;
    // One test per display: a second start brings the first one forward and ends.
    if (!sessionBus() || !handedToRunningCopy()) {
        stopStartDeadlineWhenShown();
        ui::Program program;
        program.start();
        if (started)
            started(program);
        code = QApplication::exec();
    }
    stopStartDeadline();
    endNativeWaylandRun(code);
    return code;
}

} // namespace quiz::app
