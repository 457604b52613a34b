#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Packing one commit again gives the same bytes: the generated files are made anew, at another
# time, and the package is packed again without SOURCE_DATE_EPOCH in the environment, so its
# time stamps must come from the last commit.
#   check_repeat.sh CMAKE CPACK SOURCE_DIR OUT_DIR   (after release.sh)
set -euo pipefail
cmake=$1 cpack=$2 src=$3 out=$4
build=$out/build
first=$(ls "$out"/deb/*.deb)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Everything generated, made again a few seconds later than the first time.
sleep 1
find "$build/packaging" \( -name '*.gz' -o -name '*.png' \) -delete
find "$build/packaging/generated" -type f -exec touch {} +
"$cmake" --build "$build" >"$out/rebuild.log" 2>&1 || { cat "$out/rebuild.log" >&2; exit 1; }
touch "$build/app/hyperbola-quiz"
rm -rf "$out/deb2"
env -u SOURCE_DATE_EPOCH "$cpack" --config "$build/CPackConfig.cmake" -B "$out/deb2" \
    >"$out/cpack2.log" 2>&1 || { cat "$out/cpack2.log" >&2; exit 1; }
second=$(ls "$out"/deb2/*.deb)

if ! cmp -s "$first" "$second"; then
    fail "two packs differ: $(md5sum "$first" "$second")"
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
fi

# Every member and every file carries the last commit's time.
epoch=$(git -C "$src" log -1 --format=%ct)
want=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
times=$(dpkg-deb --fsys-tarfile "$second" | tar -tv --full-time --utc | awk '{ print $4, $5 }' | sort -u)
[ "$times" = "$want" ] || fail "file times are not the last commit's ($want): $times"
ar_times=$(ar tv "$second" | awk '{ print $4, $5, $6, $7 }' | sort -u | wc -l)
[ "$ar_times" -eq 1 ] || fail "the archive members carry different times: $(ar tv "$second")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "$(basename "$second"): the same $(stat -c %s "$second") bytes twice, dated $want"
