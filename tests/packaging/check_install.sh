#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb as a school machine gets it: apt installs it, with its Depends alone, into a fresh
# minimal root of this machine's own Debian release; the installed program brings up its
# welcome window on an X display; apt removes it again and the root is as it was before. Then
# the package's autopkgtest runs in that root as a distribution's test bed runs it (autopkgtest
# with the null virtualisation, installing the package and the test's Depends).
# Needs root (mmdebstrap, namespaces, chroot); skipped otherwise.
#   check_install.sh DEB_DIR ROOTS_CACHE SOURCE_DIR   (DEB_DIR: dpkg-buildpackage's output,
#                                                      beside the built source tree)
set -euo pipefail
debs=$1 cache=$2 source=$3
skip=77
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing into a fresh root needs root"
    exit $skip
fi
for tool in mmdebstrap unshare nsenter setpriv chroot Xvfb xwininfo; do
    command -v "$tool" >/dev/null || { echo "FAIL: no $tool" >&2; exit 1; }
done
shopt -s nullglob
found=("$debs"/hyperbola-quiz_*.deb)
[ ${#found[@]} -eq 1 ] || { echo "FAIL: want one package in $debs, found: ${found[*]:-none}" >&2; exit 1; }
deb=${found[0]}
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || { echo "FAIL: /etc/os-release names no release" >&2; exit 1; }

# Waits only bound a failure: on a machine with fewer than 8 cores for this run (taskset
# counts) they are 8 / cores times as long, as the test desks' are.
scale=$((8 / $(nproc)))
[ "$scale" -ge 1 ] || scale=1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

xvfb=
# Keeps the status it is called with: the EXIT trap's root_release_all exits with it.
stop_xvfb() {
    local status=$?
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
    return $status
}
# shellcheck source=../../tools/debian-root.bash
. "$source/tools/debian-root.bash"
trap 'stop_xvfb; root_release_all' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
root_fresh "$release" "$cache"
root=$root_dir

in_root() { root_run "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@" </dev/null; }
apt_in_root() { in_root apt-get -q -y -o Dpkg::Use-Pty=0 "$@"; }

# What the root holds, apt's and dpkg's own books and logs aside, and this test's own files
# in /tmp.
snapshot() {
    (cd "$root" && find . -xdev \( -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
        -o -path ./var/log -o -path ./tmp \) -prune -o -print | sort)
}
packages() { in_root dpkg-query -W -f '${Package} ${Status}\n' | sort; }

# Downloads are kept between runs; the root itself is always new.
mkdir -p "$cache/$release/archives"
cp -l "$cache/$release/archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
before_files=$(snapshot)
before_packages=$(packages)

cp "$deb" "$root/tmp/"
log=$root/tmp/apt.log
if ! { apt_in_root update && apt_in_root install --no-install-recommends "/tmp/${deb##*/}"; } \
    >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "FAIL: apt could not install ${deb##*/} into a fresh $release root" >&2
    exit 1
fi
cp -n "$root"/var/cache/apt/archives/*.deb "$cache/$release/archives/" 2>/dev/null || true
in_root test -x /usr/bin/hyperbola-quiz || fail "no /usr/bin/hyperbola-quiz after install"

# The display runs outside the root; the program reaches it by the abstract X socket.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null; }
xvfb=$XVFB_PID
read -r -t $((20 * scale)) number <&"${XVFB[0]}" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
display=:$number

title='График функции y=k/x'
mkdir -m 700 "$root/tmp/runtime"
root_run "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/tmp DISPLAY="$display" \
    XDG_RUNTIME_DIR=/tmp/runtime /usr/bin/hyperbola-quiz </dev/null >"$root/tmp/out" 2>&1 &
program=$!
window=
for _ in $(seq $((100 * scale))); do
    window=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null |
        awk -v t="\"$title\"" 'index($0, t) { print $1; exit }')
    [ -z "$window" ] || break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    fail "no window titled $title came up; the program said: $(cat "$root/tmp/out")"
else
    info=$(DISPLAY=$display xwininfo -id "$window")
    grep -q 'Map State: IsViewable' <<<"$info" || fail "the welcome window is not shown"
    size=$(awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }' <<<"$info")
    [ "$size" = 640x480 ] || fail "the welcome window is $size, not 640x480"
fi
kill -0 "$program" 2>/dev/null || fail "the program ended by itself: $(cat "$root/tmp/out")"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ ! -s "$root/tmp/out" ] || fail "the installed program printed: $(cat "$root/tmp/out")"
stop_xvfb
xvfb=

if ! { apt_in_root purge hyperbola-quiz && apt_in_root autoremove --purge; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "apt could not remove the package"
fi
after_packages=$(packages)
[ "$after_packages" = "$before_packages" ] || fail "packages differ after removal:
$(diff <(echo "$before_packages") <(echo "$after_packages") || true)"
after_files=$(snapshot)
[ "$after_files" = "$before_files" ] || fail "files differ after removal:
$(diff <(echo "$before_files") <(echo "$after_files") | head -n 40 || true)"

# ---- the autopkgtest, from the source's debian/tests
tree=$(ls -d "$debs"/hyperbola-quiz-*/)
mkdir -p "$root/tmp/source"
cp -r "$tree/debian" "$root/tmp/source/"
if ! apt_in_root install --no-install-recommends autopkgtest >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "apt could not install autopkgtest"
elif ! in_root autopkgtest --output-dir /tmp/autopkgtest "/tmp/${deb##*/}" /tmp/source/ -- null \
    >"$root/tmp/autopkgtest.log" 2>&1; then
    tail -n 40 "$root/tmp/autopkgtest.log" >&2
    fail "the autopkgtest failed"
else
    grep -E '^welcome-window +PASS' "$root/tmp/autopkgtest.log" >/dev/null ||
        fail "the autopkgtest did not report welcome-window PASS: $(tail -n 5 "$root/tmp/autopkgtest.log")"
fi
cp -n "$root"/var/cache/apt/archives/*.deb "$cache/$release/archives/" 2>/dev/null || true

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "${deb##*/}: installed into a fresh $release root, welcome window shown, removed cleanly; autopkgtest passed"
