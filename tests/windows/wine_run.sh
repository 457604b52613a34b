#!/bin/sh
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a Windows program under Wine in the prefix the test names (WINEPREFIX), asking for
# no Mono or Gecko and printing none of Wine's own diagnostics, and returns its status.
: "${WINEPREFIX:?WINEPREFIX names no prefix}"
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
exec wine "$@"
