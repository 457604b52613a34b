#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's own message in the language the locale asks for, as gettext reads LC_ALL,
# LC_MESSAGES, LANG and LANGUAGE: started with no display, it says so in Russian under a
# Russian locale and in English otherwise. The Russian locale is built privately (localedef)
# when the system has none.
#   check_start_language.sh PROGRAM OUT_DIR
set -euo pipefail
program=$1 out=$2
mkdir -p "$out/home" "$out/runtime"
chmod 700 "$out/runtime"
locpath=$out/locale
if [ ! -d "$locpath/ru_RU.UTF-8" ]; then
    mkdir -p "$locpath"
    localedef -i ru_RU -f UTF-8 "$locpath/ru_RU.UTF-8" 2>"$out/localedef.err" ||
        { cat "$out/localedef.err" >&2; echo "FAIL: cannot build the ru_RU.UTF-8 locale" >&2; exit 1; }
fi
russian='hyperbola-quiz: нет дисплея: не задана ни переменная DISPLAY, ни WAYLAND_DISPLAY; запустите программу из графического сеанса рабочего стола'
english='hyperbola-quiz: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it from a graphical desktop session'

# locale settings | the language expected
cases=(
    "LANG=ru_RU.UTF-8|$russian"
    "LANG=C.UTF-8 LC_MESSAGES=ru_RU.UTF-8|$russian"
    "LANG=C LC_ALL=ru_RU.UTF-8|$russian"
    "LANG=C.UTF-8 LANGUAGE=ru|$russian"
    "LANG=C|$english"
    "LANG=C.UTF-8|$english"
    "LANG=ru_RU.UTF-8 LC_MESSAGES=C|$english"
    "LANG=ru_RU.UTF-8 LC_ALL=C.UTF-8|$english"
    "LANG=C LANGUAGE=ru|$english"
    "|$english"
)
sanitizers=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name:-}" ] || sanitizers+=("$name=${!name}")
done
failures=0
for c in "${cases[@]}"; do
    settings=${c%%|*} expected=${c#*|}
    read -ra locale_vars <<<"$settings"
    status=0
    said=$(env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" \
        LOCPATH="$locpath" DBUS_SESSION_BUS_ADDRESS=disabled: "${sanitizers[@]}" \
        "${locale_vars[@]}" "$program" 2>&1 >/dev/null) || status=$?
    if [ "$status" -ne 1 ] || [ "$said" != "$expected" ]; then
        echo "FAIL: with '${settings:-no locale}': status $status, said: $said" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "${#cases[@]} locales, each with the message in its language"
