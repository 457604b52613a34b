#include "start.h"

#include "forms_platform.h"
#include "program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// While Qt starts, its own complaints about the display are folded into one clear line,
// and its fatal path (an abort with a core dump) becomes a plain exit.
void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &) {
    if (type != QtFatalMsg)
        return;
    const char *display = std::getenv("DISPLAY");
    std::fprintf(stderr, "hyperbola-quiz: cannot open the display%s%s%s\n", display ? " \"" : "",
                 display ? display : "", display ? "\"" : "");
    std::fflush(stderr);
    _exit(1);
}

} // namespace

int startProgram(int argc, char **argv, const std::function<void(ui::Program &)> &started) {
    if (!displaylessPlatform() && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fputs("hyperbola-quiz: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; "
                   "start it from a graphical desktop session\n",
                   stderr);
        return 1;
    }

    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);

    ui::initPlatform(app);
    ui::Program program;
    program.start();
    if (started)
        started(program);
    return QApplication::exec();
}

} // namespace quiz::app
