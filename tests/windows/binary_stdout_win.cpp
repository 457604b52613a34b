// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows' C runtime writes stdout in text mode, turning every 0x0a byte of a binary image
// into 0x0d 0x0a; the helper's PPM must reach the test byte for byte.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {
const int stdoutBinary = _setmode(_fileno(stdout), _O_BINARY);
} // namespace
