#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what apt will see of the package release.sh made: the control fields, the Depends
# that make the program start on a bare desktop (and nothing it does not use), and a file list
# equal to what `cmake --install` puts into the stage.
#   check_deb.sh OUT_DIR VERSION HOMEPAGE
set -euo pipefail
out=$1 version=$2 homepage=$3
stage=$out/stage
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

arch=$(dpkg --print-architecture)
deb=$(ls "$out"/deb/*.deb)
[ "$(basename "$deb")" = "hyperbola-quiz_$(dpkg-deb -f "$deb" Version)_${arch}.deb" ] ||
    fail "file name $(basename "$deb") is not package_version_arch.deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hyperbola-quiz ] || fail "Package is '$(field Package)'"
# Not a native package: the upstream version and a Debian revision.
[[ "$(field Version)" == "$version"-[0-9]* ]] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage is '$(field Homepage)', not '$homepage'"
ar t "$deb" | grep -qx 'data.tar.xz' || fail "data is not xz-compressed: $(ar t "$deb" | tr '\n' ' ')"
[ -n "$(field Description)" ] || fail "no Description"

# Depends, by package name: the linked Qt libraries come from dpkg-shlibdeps; the
# fonts are loaded at run time, so they must be named by hand. The X11 platform plugin and the
# input methods come with libqt6gui6; qt6-qpa-plugins holds nothing the program loads.
depends=$(field Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
for pkg in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
    fonts-liberation2 fonts-dejavu-core; do
    grep -qx "$pkg" <<<"$depends" || fail "Depends lacks $pkg: $(field Depends)"
done
grep -qx qt6-qpa-plugins <<<"$depends" && fail "Depends names qt6-qpa-plugins: $(field Depends)"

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
rm -rf "$out/root-deb"
dpkg-deb -x "$deb" "$out/root-deb"
file "$out/root-deb/usr/bin/hyperbola-quiz" | grep -q ', stripped' || fail "the program is not stripped"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $(field Depends)"
