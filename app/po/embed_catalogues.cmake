# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes OUTPUT, a C++ source holding the compiled catalogues of LANGUAGES (comma-separated)
# from LOCALE_DIR/LANG/LC_MESSAGES/hyperbola-quiz.mo as byte arrays (embedded_catalogues.h).
#   cmake -DOUTPUT=FILE -DLOCALE_DIR=DIR -DLANGUAGES=ru -P embed_catalogues.cmake
string(REPLACE "," ";" languages "${LANGUAGES}")
set(arrays "")
set(entries "")
foreach(language IN LISTS languages)
    file(READ "${LOCALE_DIR}/${language}/LC_MESSAGES/hyperbola-quiz.mo" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
    string(MAKE_C_IDENTIFIER "k_${language}" name)
    string(APPEND arrays "const unsigned char ${name}[] = {\n    ${bytes}\n};\n")
    string(APPEND entries "    {\"${language}\", ${name}, sizeof ${name}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by embed_catalogues.cmake from the compiled catalogues of app/po.
#include \"embedded_catalogues.h\"

namespace quiz::app {

namespace {
${arrays}
const EmbeddedCatalogue kCatalogues[] = {
${entries}};
} // namespace

std::span<const EmbeddedCatalogue> embeddedCatalogues() {
    return kCatalogues;
}

} // namespace quiz::app
")
# Unchanged catalogues leave the source, and what is built from it, as it was.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
