// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's language on Windows: the display language the user chose in Windows' settings,
// from the program's own catalogues, built into it (Windows has no gettext).

#include "messages.h"

#include "embedded_catalogues.h"
#include "mo_catalogue.h"

#include <windows.h>

#include <optional>
#include <string>

namespace quiz::app {

namespace {

// The ISO 639 name of the user's Windows display language ("ru"), or empty.
std::string userLanguage() {
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    wchar_t name[16] = {};
    const int n = GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, name, 16);
    std::string language;
    for (int i = 0; i + 1 < n; ++i)
        language += static_cast<char>(name[i] < 128 ? name[i] : '?');
    return language;
}

std::optional<MoCatalogue> catalogueFor(const std::string &language) {
    for (const EmbeddedCatalogue &c : embeddedCatalogues())
        if (language == c.language)
            return MoCatalogue(c.image, c.size);
    return std::nullopt;
}

} // namespace

const char *tr(const char *english) {
    // English, the messages as written, for a language the program has no catalogue for.
    static const std::optional<MoCatalogue> catalogue = catalogueFor(userLanguage());
    const char *translated = catalogue ? catalogue->find(english) : nullptr;
    return translated ? translated : english;
}

} // namespace quiz::app
