#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages built twice, by the two routes a packager and a teacher take: from the
# checkout with the build's own tests, and from the release tarball, unpacked where there is
# no .git, by `./dev.sh deb` (tests off), in another folder and a few seconds later.
#   deb_build.sh SOURCE_DIR OUT_DIR MAINTAINER
#     OUT_DIR/checkout/     the first build's source and binary packages, and its tree
#     OUT_DIR/root/         the first build's program package, unpacked
#     OUT_DIR/dist/         the release tarball
#     OUT_DIR/tarball/      the tarball unpacked; its build/deb/ holds the second build
set -euo pipefail
src=$1 out=$2 maintainer=$3
rm -rf "$out"
mkdir -p "$out"

QUIZ_MAINTAINER=$maintainer "$src/tools/deb-build.sh" deb "$src" "$out/checkout" >/dev/null
dpkg-deb -x "$out"/checkout/hyperbola-quiz_*.deb "$out/root"
"$src/tools/deb-build.sh" dist "$src" "$out/dist" >/dev/null

sleep 1
mkdir "$out/tarball"
tar -x -C "$out/tarball" -f "$out"/dist/hyperbola-quiz-*.tar.xz
unpacked=$(echo "$out"/tarball/hyperbola-quiz-*)
[ ! -e "$unpacked/.git" ] || { echo "FAIL: the tarball holds .git" >&2; exit 1; }
(cd "$unpacked" && QUIZ_MAINTAINER=$maintainer ./dev.sh deb) >"$out/tarball.log" 2>&1 ||
    { cat "$out/tarball.log" >&2; echo "FAIL: ./dev.sh deb in the unpacked tarball" >&2; exit 1; }
ls "$out"/checkout/*.deb "$unpacked"/build/deb/*.deb
