// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor under any toolkit: a raw Xlib window that draws one string on its first expose
// and waits until the server has done it.
#include "frame_report.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

int main() {
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fputs("bare_xlib: cannot open the display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(d);
    const unsigned long white = WhitePixel(d, screen);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 640, 480, 0,
                                         BlackPixel(d, screen), white);
    XStoreName(d, w, "Test");
    XSelectInput(d, w, ExposureMask);
    XMapWindow(d, w);
    const char text[] = "The test has 5 questions.";
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XDrawString(d, w, DefaultGC(d, screen), 24, 40, text,
                        static_cast<int>(std::strlen(text)));
            XSync(d, False);
            break;
        }
    }
    const long long frameNs = bench::monotonicNs();

    XImage *img = XGetImage(d, w, 4, 470, 1, 1, AllPlanes, ZPixmap);
    const bool ok = img && XGetPixel(img, 0, 0) == white;
    if (img)
        XDestroyImage(img);
    bench::reportFrame(frameNs);
    XCloseDisplay(d);
    if (!ok) {
        std::fputs("bare_xlib: the window is not white\n", stderr);
        return 3;
    }
    return 0;
}
