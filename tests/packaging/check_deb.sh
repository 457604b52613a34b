#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from the build tree and checks what apt will see: the control fields, the
# Depends that make the program start on a bare desktop, and a file list equal to what
# `cmake --install` puts into the stage.
#   check_deb.sh CPACK BUILD_DIR OUT_DIR STAGE_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 out=$3 stage=$4 version=$5
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    exit 1
fi
arch=$(dpkg --print-architecture)
deb=$out/hyperbola-quiz_${version}_${arch}.deb
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack wrote: $(ls "$out")" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hyperbola-quiz ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Depends, by package name: the linked Qt libraries come from dpkg-shlibdeps; the platform
# plugin and the fonts are loaded at run time, so they must be named by hand.
depends=$(field Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
for pkg in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
    qt6-qpa-plugins fonts-liberation2 fonts-dejavu-core; do
    grep -qx "$pkg" <<<"$depends" || fail "Depends lacks $pkg: $(field Depends)"
done

# The same regular files as the stage, nothing more or less, owned by root.
listing=$(dpkg-deb -c "$deb")
packaged=$(awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $6 }' <<<"$listing" | sort)
staged=$(cd "$stage" && find . -type f | sed 's/^\.//' | sort)
[ "$packaged" = "$staged" ] || fail "files differ from the install:
$(diff <(echo "$staged") <(echo "$packaged") || true)"
awk '$2 != "root/root" { exit 1 }' <<<"$listing" || fail "entries not owned by root"
awk '$6 != "./" && $6 !~ /^\.\/usr\// { exit 1 }' <<<"$listing" || fail "entries outside /usr"
grep -q '^-rwxr-xr-x .* \./usr/bin/hyperbola-quiz$' <<<"$listing" ||
    fail "usr/bin/hyperbola-quiz is not a 0755 file"

# A package carries no debugging sections.
dpkg-deb -x "$deb" "$out/root"
file "$out/root/usr/bin/hyperbola-quiz" | grep -q ', stripped' || fail "the program is not stripped"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $(field Depends)"
