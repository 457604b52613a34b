// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for a Qt 6 Widgets program: one window with one label, quitting once its first
// frame is on the X server.
#include "first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Тест"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Тест состоит из 5 вопросов."), &window));
    window.resize(640, 480);
    const bench::FirstFrameWatch watch(window, QPoint(4, 470),
                                       window.palette().color(QPalette::Window));
    window.show();
    return QApplication::exec();
}
