#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The two package lists cannot drift: what the build needs is named in debian/control's
# Build-Depends alone, and the package list of the test tools names none of it again.
#   check_lists.sh SOURCE_DIR
set -euo pipefail
src=$1
build_deps=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$src/debian/control" | sed -e '1s/^Build-Depends://' \
    -e '/^[^ ]/d' | tr ',' '\n' | sed -e 's/[(<\[].*//' -e 's/[[:space:]]//g' -e '/^$/d' | sort -u)
listed=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$src/packaging/debian-packages.txt" | sort)
[ -n "$build_deps" ] || { echo "FAIL: no Build-Depends in debian/control" >&2; exit 1; }
both=$(comm -12 <(echo "$build_deps") <(echo "$listed"))
[ -z "$both" ] || { echo "FAIL: named in Build-Depends and in the package list: $both" >&2; exit 1; }
duplicates=$(uniq -d <<<"$listed")
[ -z "$duplicates" ] || { echo "FAIL: listed twice: $duplicates" >&2; exit 1; }
echo "$(wc -l <<<"$build_deps") build dependencies, $(wc -l <<<"$listed") test packages, none in both"
