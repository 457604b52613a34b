#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The scalable icon as a desktop draws it: a software catalogue built from the installed tree
# with the PNGs of 48 px and up taken away has to render the SVG itself (librsvg), and its
# 128 px icon must be the installed 128 px PNG, pixel for pixel: the same design at any size.
#   check_scalable_icon.sh STAGE_DIR APP_ID OUT_DIR
set -euo pipefail
stage=$1 id=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cp -a "$stage" "$out/root"
theme=$out/root/usr/share/icons/hicolor
[ -f "$theme/scalable/apps/$id.svg" ] || { echo "FAIL: no scalable/apps/$id.svg" >&2; exit 1; }
rm -r "$theme/48x48" "$theme/64x64" "$theme/128x128"
appstreamcli compose --no-net --origin hyperbola-quiz --result-root="$out/catalogue" \
    --hints-dir="$out/hints" "$out/root" >"$out/compose.log" 2>&1 ||
    { cat "$out/compose.log" >&2; echo "FAIL: appstreamcli compose" >&2; exit 1; }
rendered=$out/catalogue/usr/share/swcatalog/icons/hyperbola-quiz/128x128/$id.png
[ -f "$rendered" ] || { cat "$out/compose.log" >&2; echo "FAIL: the SVG was not rendered at 128 px" >&2; exit 1; }
# On a background of a colour the design does not use, so a pixel drawn where the design is
# transparent counts (compare's own count overlooks alpha); `compare` counts to stderr.
flat() { /usr/bin/convert "$1" -background '#ff00ff' -flatten "$2"; }
flat "$rendered" "$out/rendered.png"
flat "$stage/usr/share/icons/hicolor/128x128/apps/$id.png" "$out/drawn.png"
differ=$(/usr/bin/compare -metric AE "$out/rendered.png" "$out/drawn.png" null: 2>&1 || true)
[ "$differ" = 0 ] || { echo "FAIL: the SVG at 128 px differs from the 128 px PNG in $differ pixels" >&2; exit 1; }
echo "the scalable icon renders as the pixel design"
