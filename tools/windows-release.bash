#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows release folder, from a finished cross build:
#   tools/windows-release.bash CROSS_BUILD QT_DIR OUT
# OUT/hyperbola-quiz.exe, OUT/hyperbola-quiz-VERSION.msi and, beside them, what the licences ask
# of a program with Qt linked in statically: OUT/hyperbola-quiz-VERSION-sources/ with the
# program's release tarball (GPL-3.0-or-later) and the exact Qt source built (Debian's source
# package, LGPL-3.0), how it was configured, and the licence texts.
set -euo pipefail

die() { echo "windows-release: $*" >&2; exit 1; }
[ $# -eq 3 ] || die "usage: tools/windows-release.bash CROSS_BUILD QT_DIR OUT"
repo=$(cd "$(dirname "$0")/.." && pwd)
cross=$(realpath "$1")
qt_dir=$(realpath "$2")
mkdir -p "$3"
out=$(realpath "$3")

exe=$cross/app/hyperbola-quiz.exe
[ -f "$exe" ] || die "no $exe: build first"
msi=$(ls "$cross"/packaging/windows/hyperbola-quiz-*.msi 2>/dev/null | head -n1)
[ -n "$msi" ] || die "no installer in $cross/packaging/windows"
version=$(basename "$msi" .msi)
version=${version#hyperbola-quiz-}

# The program's source as released: the tarball of the committed tree.
"$repo/tools/deb-build.sh" dist "$repo" "$cross/dist" >/dev/null
tarball=$cross/dist/hyperbola-quiz-$version.tar.xz
[ -f "$tarball" ] || die "tools/deb-build.sh dist wrote no $tarball"

rm -rf "$out"
mkdir -p "$out"
sources=$out/hyperbola-quiz-$version-sources
mkdir -p "$sources/licences"
cp "$exe" "$out/hyperbola-quiz.exe"
cp "$msi" "$out/"
cp "$tarball" "$sources/"
cp "$qt_dir"/source/qt6-base_* "$sources/"
cp "$qt_dir/configure.txt" "$sources/qt-configure.txt"
cp "$repo/LICENSES/GPL-3.0-or-later.txt" "$sources/licences/"
# Qt's own licence texts and those of the libraries it bundles (FreeType, HarfBuzz, libpng,
# libjpeg, PCRE2, zlib, double-conversion, md4c), with the notes naming each library's.
orig=$(ls "$qt_dir"/source/qt6-base_*.orig.tar.xz)
tar -xJf "$orig" -C "$sources/licences" --strip-components=1 --wildcards \
    '*/LICENSES/*' '*/src/3rdparty/*/qt_attribution.json'
[ -f "$sources/licences/LICENSES/LGPL-3.0-only.txt" ] || die "no LGPL text in $orig"
debian_source=$(basename "$(ls "$qt_dir"/source/qt6-base_*.dsc)")

cat >"$sources/README.txt" <<TEXT
hyperbola-quiz $version for Windows: the sources of what hyperbola-quiz.exe is built from
==========================================================================================

hyperbola-quiz.exe (and the copy the installer puts in Program Files) is one file: the
program, licensed GPL-3.0-or-later, with the Qt libraries, licensed LGPL-3.0 (Qt's
GPL-3.0 option applies as well), linked into it statically. As those licences ask, this
folder holds the complete corresponding source:

  hyperbola-quiz-$version.tar.xz   the program's source, as released
  $debian_source (and the .orig.tar.xz and .debian.tar.xz beside it)
                                  Debian's qt6-base source package, exactly the Qt built;
                                  unpack it with: dpkg-source -x $debian_source
  qt-configure.txt                how that Qt was configured and with which compiler
  licences/                       the licence texts: the program's GPL-3.0-or-later, Qt's
                                  (licences/LICENSES) and those of the libraries Qt bundles

To build the same .exe again, or with a changed Qt (as the LGPL allows), on Debian 12 or 13:
unpack the program's tarball and run ./dev.sh windows; tools/windows-qt.bash shows where Qt's
source and options come in. The C and C++ runtime linked in is mingw-w64's and GCC's, under
their runtime exceptions.

Исходные тексты: программа (GPL-3.0-or-later) и библиотека Qt (LGPL-3.0), которая
вкомпонована в hyperbola-quiz.exe, лежат здесь полностью; как собрать .exe заново,
сказано выше.
TEXT
echo "$out"
