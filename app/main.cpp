// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start.h"

int main(int argc, char **argv) {
    return quiz::app::startProgram(argc, argv);
}
