#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program as it ships, from the release preset with the tests switched off and
# GoogleTest and Google Benchmark out of reach (so Qt alone must do), then installs it into a
# stage and packs the .deb.
#   release.sh CMAKE CPACK SOURCE_DIR OUT_DIR MAINTAINER HOMEPAGE
set -euo pipefail
cmake=$1 cpack=$2 src=$3 out=$4 maintainer=$5 homepage=$6
build=$out/build
mkdir -p "$out"
rm -rf "$out/stage" "$out/deb"

run() { # LOG COMMAND...: quiet unless it fails
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; echo "FAIL: $*" >&2; exit 1; }
}
run "$out/configure.log" "$cmake" -S "$src" --preset release -B "$build" \
    -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    "-DQUIZ_MAINTAINER=$maintainer" "-DQUIZ_HOMEPAGE=$homepage"
run "$out/build.log" "$cmake" --build "$build"
run "$out/stage.log" env DESTDIR="$out/stage" "$cmake" --install "$build" --prefix /usr --strip
run "$out/cpack.log" "$cpack" --config "$build/CPackConfig.cmake" -B "$out/deb"
ls "$out"/deb/*.deb
