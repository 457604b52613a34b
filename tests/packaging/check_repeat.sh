#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The two builds of deb_build.sh give the same bytes: the same orig tarball (the release
# tarball itself) and the same .deb files, although one ran the tests and the other did not,
# in other folders at other times. Every time stamp is the release's, from debian/changelog.
# The tarball is the committed tree, REUSE-clean, with no build folder.
#   check_repeat.sh SOURCE_DIR OUT_DIR   (after deb_build.sh)
set -euo pipefail
src=$1 out=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

first=$out/checkout
unpacked=$(echo "$out"/tarball/hyperbola-quiz-*)
second=$unpacked/build/deb
tarball=$(echo "$out"/dist/hyperbola-quiz-*.tar.xz)

cmp -s "$tarball" "$first"/*.orig.tar.xz || fail "the orig tarball is not the release tarball"
cmp -s "$first"/*.orig.tar.xz "$second"/*.orig.tar.xz ||
    fail "the orig tarballs of the checkout and of the unpacked tarball differ"
count=0
for deb in "$first"/*.deb; do
    count=$((count + 1))
    other=$second/${deb##*/}
    if [ ! -f "$other" ]; then
        fail "the tarball's build made no ${deb##*/}"
    elif ! cmp -s "$deb" "$other"; then
        fail "${deb##*/} differs between the two builds"
        diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") >&2 || true
    fi
done
[ "$count" -ge 1 ] || fail "no .deb in $first"

# No time of the build itself in any package: every file is dated by the changelog, no later
# than its newest entry (a backport's rebuild, on Debian 12) and no earlier than the release's.
newest=$(dpkg-parsechangelog -l "$first"/hyperbola-quiz-*/debian/changelog -STimestamp)
release=$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp)
want=$(date -u -d "@$newest" '+%Y-%m-%d %H:%M:%S')
for deb in "$first"/*.deb; do
    bad=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time --utc |
        while read -r _ _ _ day time _; do
            t=$(date -u -d "$day $time" +%s)
            [ "$t" -ge "$release" ] && [ "$t" -le "$newest" ] || echo "$day $time"
        done | sort -u)
    [ -z "$bad" ] || fail "${deb##*/}: times outside the changelog's: $bad"
done

# The tarball: the committed tree exactly, under one folder, nothing else.
listed=$(tar -tf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
committed=$(git -C "$src" ls-tree -r --name-only HEAD | sort)
[ "$listed" = "$committed" ] || fail "the tarball is not the committed tree:
$(diff <(echo "$committed") <(echo "$listed") | head -n 20 || true)"
tar -tf "$tarball" | grep -q '/build/' && fail "the tarball holds a build folder"
reuse_out=$(mktemp -d)
tar -x -C "$reuse_out" -f "$tarball"
(cd "$reuse_out"/hyperbola-quiz-* && reuse lint >"$out/reuse.log" 2>&1) ||
    { cat "$out/reuse.log" >&2; fail "reuse lint on the unpacked tarball"; }
rm -rf "$reuse_out"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "$(cd "$first" && ls ./*.deb | tr '\n' ' '): the same bytes from both builds, dated $want"
