#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what apt will see of the package deb_build.sh made: the control fields, the Depends
# that make the program start on a bare desktop (and nothing it does not use), and a file list
# equal to what `cmake --install` puts into the stage, with the documents Debian adds.
#   check_deb.sh OUT_DIR STAGE_DIR VERSION
set -euo pipefail
out=$1 stage=$2 version=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

arch=$(dpkg --print-architecture)
deb=$(ls "$out"/hyperbola-quiz_*.deb)
[ "$(basename "$deb")" = "hyperbola-quiz_$(dpkg-deb -f "$deb" Version)_${arch}.deb" ] ||
    fail "file name $(basename "$deb") is not package_version_arch.deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hyperbola-quiz ] || fail "Package is '$(field Package)'"
# Not a native package: the upstream version and a Debian revision; on Debian 12 a local
# rebuild's (1.0.0-1~bookworm1, for bookworm, not the backports team's ~bpo), which sorts
# below Debian 13's 1.0.0-1.
case $(. /etc/os-release && echo "${VERSION_CODENAME:-}") in
bookworm) revision='[0-9]*~bookworm[0-9]*' distribution=bookworm ;;
*) revision='[0-9]*' distribution=unstable ;;
esac
# shellcheck disable=SC2053
[[ "$(field Version)" == "$version"-$revision ]] || fail "Version is '$(field Version)'"
changes_distribution=$(sed -n 's/^Distribution: //p' "$out"/hyperbola-quiz_*.changes)
[ "$changes_distribution" = "$distribution" ] ||
    fail "the .changes is for '$changes_distribution', not $distribution"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -z "$(field Homepage)" ] || fail "a Homepage though the project has none: $(field Homepage)"
ar t "$deb" | grep -qx 'data.tar.xz' || fail "data is not xz-compressed: $(ar t "$deb" | tr '\n' ' ')"
[ -n "$(field Description)" ] || fail "no Description"

# Depends, by package name. Every library the program links is named by the package that holds
# it on this release (libqt6core6 on Debian 12, libqt6core6t64 on 13): dpkg-shlibdeps' work.
# The fonts are loaded at run time, so they must be named by hand. The X11 platform plugin and
# the input methods come with libqt6gui6; qt6-qpa-plugins holds nothing the program loads.
depends=$(field Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
rm -rf "$out/root-deb"
dpkg-deb -x "$deb" "$out/root-deb"
program=$out/root-deb/usr/bin/hyperbola-quiz
linked=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$linked" ] || fail "the program links no shared library"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for soname in $linked; do
    owner=$(dpkg -S "*/$multiarch/$soname" 2>/dev/null | sed -n '1s/[:,].*//p')
    [ -n "$owner" ] || { fail "no installed package holds $soname"; continue; }
    grep -qx "$owner" <<<"$depends" || fail "Depends lacks $owner (for $soname): $(field Depends)"
done
for pkg in fonts-liberation2 fonts-dejavu-core; do
    grep -qx "$pkg" <<<"$depends" || fail "Depends lacks $pkg: $(field Depends)"
done
grep -qx qt6-qpa-plugins <<<"$depends" && fail "Depends names qt6-qpa-plugins: $(field Depends)"

# The same regular files as the stage (manual pages compressed), with the copyright, the two
# changelogs and any lintian overrides, nothing more or less, owned by root.
listing=$(dpkg-deb -c "$deb")
packaged=$(awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $6 }' <<<"$listing" | sort)
doc=/usr/share/doc/hyperbola-quiz
staged=$({
    cd "$stage" && find . -type f | sed -e 's/^\.//' -e 's|^/usr/share/man/.*|&.gz|'
    printf '%s\n' "$doc/copyright" "$doc/changelog.gz" "$doc/changelog.Debian.gz"
    # the binary package's lintian overrides, where the build tree keeps them (Debian 13)
    ! ls "$out"/hyperbola-quiz-*/debian/hyperbola-quiz.lintian-overrides >/dev/null 2>&1 ||
        echo /usr/share/lintian/overrides/hyperbola-quiz
} | sort)
[ "$packaged" = "$staged" ] || fail "files differ from the install:
$(diff <(echo "$staged") <(echo "$packaged") || true)"
awk '$2 != "root/root" { exit 1 }' <<<"$listing" || fail "entries not owned by root"
awk '$6 != "./" && $6 !~ /^\.\/usr\// { exit 1 }' <<<"$listing" || fail "entries outside /usr"
grep -q '^-rwxr-xr-x .* \./usr/bin/hyperbola-quiz$' <<<"$listing" ||
    fail "usr/bin/hyperbola-quiz is not a 0755 file"

# A package carries no debugging sections.
file "$program" | grep -q ', stripped' || fail "the program is not stripped"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $(field Depends)"
