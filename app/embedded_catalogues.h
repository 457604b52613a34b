// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's message catalogues as msgfmt compiled them from app/po, byte for byte, built
// into the program where the system has no gettext to find them with (Windows).

#include <cstddef>
#include <span>

namespace quiz::app {

struct EmbeddedCatalogue {
    const char *language; // as the .po file is named: "ru"
    const unsigned char *image;
    std::size_t size;
};

std::span<const EmbeddedCatalogue> embeddedCatalogues();

} // namespace quiz::app
