#!/bin/sh
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# wine_prefix.sh create DIR: a new Wine prefix there (the old one removed first)
# wine_prefix.sh remove DIR: its Wine server ended, waited for, and the prefix removed
set -eu
export WINEPREFIX="$2" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
case $1 in
create)
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; wineserver -w; fi
    rm -rf "$WINEPREFIX"
    # wineboot returns once the prefix is made; -w waits for its server's helpers to finish.
    DISPLAY= wineboot -i
    wineserver -w
    test -f "$WINEPREFIX/system.reg"
    ;;
remove)
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; wineserver -w; fi
    rm -rf "$WINEPREFIX"
    ;;
*)
    echo "usage: wine_prefix.sh create|remove DIR" >&2
    exit 2
    ;;
esac
