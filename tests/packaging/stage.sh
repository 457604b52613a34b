#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh private DESTDIR under the prefix the package uses.
#   stage.sh CMAKE BUILD_DIR STAGE_DIR
set -euo pipefail
cmake=$1 build=$2 stage=$3
rm -rf "$stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >/dev/null
[ -x "$stage/usr/bin/hyperbola-quiz" ] || { echo "no usr/bin/hyperbola-quiz in $stage" >&2; exit 1; }
