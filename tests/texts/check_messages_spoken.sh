#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's own messages as a user meets them, in the language the locale asks for (as
# gettext reads LC_ALL, LC_MESSAGES, LANG and LANGUAGE): Russian under a Russian locale,
# English otherwise, for a start with no display, with a display where nothing answers, with a
# platform plugin that is not there, with displays that hang up, refuse, recover or never
# answer, and for the display lost while the test runs. The Russian
# locale is built privately (localedef) when the system has none.
#   check_messages_spoken.sh PROGRAM OUT_DIR [--languages]
# --languages: which language only, from the start with no display, which needs no X server
# (the fast loop's check that the program finds its catalogue).
set -euo pipefail
program=$1 out=$2 only=${3:-}
rm -rf "$out/home" "$out/runtime"
mkdir -p "$out/home" "$out/runtime"
chmod 700 "$out/runtime"
locpath=$out/locale
if [ ! -d "$locpath/ru_RU.UTF-8" ]; then
    mkdir -p "$locpath"
    localedef -i ru_RU -f UTF-8 "$locpath/ru_RU.UTF-8" 2>"$out/localedef.err" ||
        { cat "$out/localedef.err" >&2; echo "FAIL: cannot build the ru_RU.UTF-8 locale" >&2; exit 1; }
fi
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

sanitizers=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name:-}" ] || sanitizers+=("$name=${!name}")
done
start() { # VAR=VALUE...: the program's stderr; its status in $status
    status=0
    said=$(env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" \
        LOCPATH="$locpath" DBUS_SESSION_BUS_ADDRESS=disabled: "${sanitizers[@]}" "$@" \
        "$program" 2>&1 >/dev/null) || status=$?
}

# ---- which language: the message for a start with no display
russian='hyperbola-quiz: нет дисплея: не задана ни переменная DISPLAY, ни WAYLAND_DISPLAY; запустите программу из графического сеанса рабочего стола'
english='hyperbola-quiz: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it from a graphical desktop session'
# locale settings | the message
languages=(
    "LANG=ru_RU.UTF-8|$russian"
    "LANG=C.UTF-8 LC_MESSAGES=ru_RU.UTF-8|$russian"
    "LANG=C LC_ALL=ru_RU.UTF-8|$russian"
    "LANG=ru_RU.UTF-8 LANGUAGE=ru:en|$russian"
    "LANG=C|$english"
    "LANG=C.UTF-8|$english"
    "LANG=ru_RU.UTF-8 LC_MESSAGES=C|$english"
    "LANG=ru_RU.UTF-8 LC_ALL=C.UTF-8|$english"
    "LANG=C LANGUAGE=ru|$english"
    "LANG=ru_RU.UTF-8 LANGUAGE=en|$english"
    "|$english"
)
for c in "${languages[@]}"; do
    read -ra settings <<<"${c%%|*}"
    start "${settings[@]}"
    [ "$status" -eq 1 ] && [ "$said" = "${c#*|}" ] ||
        fail "with '${c%%|*}': status $status, said: $said"
done
if [ "$only" = --languages ]; then
    [ "$failures" -eq 0 ] || exit 1
    echo "${#languages[@]} locales, each in its language"
    exit 0
fi

# ---- each kind of message, in both languages: settings | Russian | English (a trailing *
# stands for what the machine adds: the plugins installed)
kinds=(
    "DISPLAY=:999|hyperbola-quiz: не удаётся открыть дисплей «:999»: по этому адресу нет работающего дисплея|hyperbola-quiz: cannot open the display \":999\": nothing answers there"
    "DISPLAY=:999 QT_QPA_PLATFORM=nowhere|hyperbola-quiz: модуль платформы Qt «nowhere» не установлен (установлены: *|hyperbola-quiz: the Qt platform plugin \"nowhere\" is not installed (installed: *"
)
for c in "${kinds[@]}"; do
    IFS='|' read -r settings ru en <<<"$c"
    read -ra settings <<<"$settings"
    for lang in ru_RU.UTF-8 C.UTF-8; do
        expected=$en
        [ "$lang" = C.UTF-8 ] || expected=$ru
        start "LANG=$lang" "${settings[@]}"
        # shellcheck disable=SC2053 # the expected line is a pattern
        [ "$status" -eq 1 ] && [[ "$said" == $expected ]] ||
            fail "with '${settings[*]}' and LANG=$lang: status $status, said: $said"
    done
done

# ---- the display lost while the test runs: its X server ends under the welcome window
lost_ru='hyperbola-quiz: потеряна связь с дисплеем: X-сервер остановился или разорвал соединение; тест прерван'
lost_en='hyperbola-quiz: lost the connection to the display: the X server stopped or closed it; the test has ended'
for lang in ru_RU.UTF-8 C.UTF-8; do
    expected=$lost_en
    [ "$lang" = C.UTF-8 ] || expected=$lost_ru
    coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null; }
    xvfb=$XVFB_PID
    read -r -t 30 number <&"${XVFB[0]}" || { fail "Xvfb did not start"; break; }
    # Qt ends the program itself, without unwinding: its objects are left to the exit.
    env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" LOCPATH="$locpath" \
        DBUS_SESSION_BUS_ADDRESS=disabled: "${sanitizers[@]}" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        LANG=$lang DISPLAY=":$number" "$program" 2>"$out/lost.err" >/dev/null &
    pid=$!
    DISPLAY=":$number" timeout 60 xdotool search --sync --classname hyperbola-quiz >/dev/null ||
        fail "no window came up: $(cat "$out/lost.err")"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    said=$(cat "$out/lost.err")
    [ "$status" -eq 1 ] && [ "$said" = "$expected" ] ||
        fail "the display lost under LANG=$lang: status $status, said: $said"
done

# ---- displays that fail the start, each in both languages at once: a stand-in server
# (fake_display.py) for each way. The silent one is answered by the start's deadline (a minute).
fakes=(
    "hangs_up|не удаётся открыть дисплей «:N»: он сразу разорвал соединение|cannot open the display \":N\": it hung up"
    "refuses|не удаётся открыть дисплей «:N»: он отказал в соединении: Authorization required, but no authorization protocol specified|cannot open the display \":N\": it refused the connection: Authorization required, but no authorization protocol specified"
    "recovers|не удаётся открыть дисплей «:N»: теперь он отвечает — запустите тест ещё раз|cannot open the display \":N\": it takes connections now"
    "silent|не удаётся открыть дисплей «:N»: он не отвечает|cannot open the display \":N\": it does not answer"
)
fake_pids=() runs=()
for c in "${fakes[@]}"; do
    IFS='|' read -r how ru en <<<"$c"
    coproc FAKE { exec /usr/bin/python3 "$(dirname "$0")/fake_display.py" "$how"; }
    fake_pids+=("$FAKE_PID")
    read -r -t 30 number <&"${FAKE[0]}" || { fail "the $how display did not start"; continue; }
    for lang in ru_RU.UTF-8 C.UTF-8; do
        expected=${en//:N/:$number}
        [ "$lang" = C.UTF-8 ] || expected=${ru//:N/:$number}
        env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" \
            LOCPATH="$locpath" DBUS_SESSION_BUS_ADDRESS=disabled: "${sanitizers[@]}" \
            LANG=$lang DISPLAY=":$number" "$program" 2>"$out/$how-$lang.err" >/dev/null &
        runs+=("$!|$how|$lang|hyperbola-quiz: $expected")
    done
done
for r in "${runs[@]}"; do
    IFS='|' read -r pid how lang expected <<<"$r"
    status=0
    wait "$pid" || status=$?
    said=$(cat "$out/$how-$lang.err")
    [ "$status" -eq 1 ] && [ "$said" = "$expected" ] ||
        fail "a display that $how under LANG=$lang: status $status, said: $said"
done
for pid in "${fake_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done

[ "$failures" -eq 0 ] || exit 1
echo "${#languages[@]} locales and $((${#kinds[@]} + ${#fakes[@]} + 1)) kinds of message, each in its language"
