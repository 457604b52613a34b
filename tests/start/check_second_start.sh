#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start while a test runs, on one session bus: it ends with status 0 and opens no
# window of its own, and the running test's window comes to the front with the keyboard,
# taken back from another window that had it. On a private bus, offscreen.
#   check_second_start.sh START_PROBE BUS_CONFIG OUT_DIR
set -euo pipefail
probe=$1 config=$2 out=$3

if [ "${QUIZ_ON_PRIVATE_BUS:-}" != 1 ]; then
    rm -rf "$out"
    mkdir -p "$out/home" "$out/runtime"
    chmod 700 "$out/runtime"
    exec env -i PATH=/usr/bin:/bin HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" \
        QT_QPA_PLATFORM=offscreen QUIZ_ON_PRIVATE_BUS=1 \
        dbus-run-session --config-file="$config" -- bash "$0" "$@"
fi

first=
# shellcheck disable=SC2317 # run by the trap
stop_first() { [ -z "$first" ] || { kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true; }; }
trap stop_first EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits only bound a failure: on a machine with fewer than 8 cores for this run (taskset
# counts) they are 8 / cores times as long, as the test desks' are.
scale=$((8 / $(nproc)))
[ "$scale" -ge 1 ] || scale=1

"$probe" first >"$out/first.out" 2>"$out/first.err" &
first=$!
for _ in $(seq $((600 * scale))); do # 30 s at most on 8 cores
    grep -qx ready "$out/first.out" && break
    kill -0 "$first" 2>/dev/null || fail "the first start ended early: $(cat "$out/first.out" "$out/first.err")"
    sleep 0.05
done
grep -qx ready "$out/first.out" || fail "the first start's windows did not come up in $((30 * scale)) s"

status=0
timeout $((30 * scale)) "$probe" second >"$out/second.out" 2>"$out/second.err" || status=$?
[ "$status" -eq 0 ] ||
    fail "the second start ended with status $status: $(cat "$out/second.out" "$out/second.err")"

# The second start's request is answered once the first has asked for the activation, so it
# is a matter of the first's next events: 10 s is generous.
for _ in $(seq $((200 * scale))); do
    grep -qx raised "$out/first.out" && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.05
done
grep -qx raised "$out/first.out" ||
    fail "the running test's window did not come forward: $(cat "$out/first.out" "$out/first.err")"
status=0
wait "$first" || status=$?
first=
[ "$status" -eq 0 ] ||
    fail "the first start ended with status $status: $(cat "$out/first.out" "$out/first.err")"
echo "the second start ended at once and brought the running test forward"
