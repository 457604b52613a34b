#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The administrator's part of README.ru.md, word for word: its marked command blocks run as
# printed, as root, in fresh minimal roots of this machine's Debian release. On the school's
# build machine: the release tarball unpacked, the guide's example maintainer refused before
# anything is installed, the package built, the folder-repository made. On a classroom
# computer: the package installed from its file and removed, then from the folder-repository
# and removed, with nothing left that apt would remove and nothing in the "rc" state. apt's
# own account of what each install costs is printed, for the guide's figures.
# Needs root (mmdebstrap, namespaces, chroot); skipped otherwise.
#   check_guide.sh GUIDE TARBALL ROOTS_CACHE SOURCE_DIR
set -euo pipefail
guide=$1 tarball=$2 cache=$3 source=$4
skip=77
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: fresh roots need root"
    exit $skip
fi
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || { echo "FAIL: /etc/os-release names no release" >&2; exit 1; }

placeholder='Имя Фамилия <ваш@адрес.рф>'
builder='Guide Check <guide-check@hyperbola-quiz.invalid>'
block() { /usr/bin/python3 "$source/tests/packaging/guide_blocks.py" "$guide" "$1"; }
for name in build install repository repository-client remove remove-repository; do
    block "$name" >/dev/null || exit 1
done
grep -qF "$placeholder" <<<"$(block build)" ||
    { echo "FAIL: the guide's build commands no longer name the maintainer '$placeholder'" >&2; exit 1; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# shellcheck source=../../tools/debian-root.bash
. "$source/tools/debian-root.bash"
trap root_release_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mkdir -p "$cache/$release/archives"
fresh() { # a new root of this release in $root_dir, its downloads primed from earlier runs
    root_fresh "$release" "$cache"
    cp -l "$cache/$release/archives"/*.deb "$root_dir/var/cache/apt/archives/" 2>/dev/null || true
}
keep_downloads() { # ROOT: Debian's packages, not the program's own (each build is new)
    local file
    for file in "$1"/var/cache/apt/archives/*.deb; do
        case ${file##*/} in hyperbola-quiz*) continue ;; esac
        cp -n "$file" "$cache/$release/archives/" 2>/dev/null || true
    done
}

# What the administrator types, in one shell as root after `su -`: it stops at the first
# command that fails. ANSWERS is what they type at apt's questions.
run() { # ROOT NAME SCRIPT [ANSWERS]
    local root=$1 name=$2
    printf 'cd ~\n%s\n' "$3" >"$root/tmp/$name.sh"
    printf '%s' "${4:-}" >"$root/tmp/$name.answers"
    root_run "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb USER=root LOGNAME=root \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -e -x "/tmp/$name.sh" <"$root/tmp/$name.answers" >"$root/tmp/$name.log" 2>&1
}
show_log() { tail -n 30 "$1/tmp/$2.log" >&2; }
# apt's summary of one install: packages, download, disk.
costs() { # LOG
    grep -E 'newly installed|^Need to get|^After this operation' "$1" | tail -n 3 | tr '\n' ' '
}
packages() { root_run "$1" dpkg-query -W -f '${Package} ${Status}\n' | sort; }

# ---- the school's build machine
fresh
build=$root_dir
cp "$tarball" "$build/root/"
if run "$build" refused "$(block build)"; then
    fail "the guide's example maintainer '$placeholder' was taken"
elif ! grep -q "guide's example" "$build/tmp/refused.log"; then
    show_log "$build" refused
    fail "the build commands failed, but not for the example maintainer"
elif root_run "$build" dpkg-query -W debhelper >/dev/null 2>&1; then
    fail "the example maintainer was refused only after the build dependencies were installed"
fi

started=$(date +%s)
if ! run "$build" build "$(block build | sed "s/$placeholder/$builder/")"; then
    show_log "$build" build
    echo "FAIL: the guide's build commands failed on a fresh $release root" >&2
    exit 1
fi
echo "figures: build commands, downloads and build: $(($(date +%s) - started)) s"
echo "figures: the build dependencies: $(costs "$build/tmp/build.log")"
keep_downloads "$build"
shopt -s nullglob
debs=("$build"/root/hyperbola-quiz-*/build/deb/hyperbola-quiz_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: want one package for the class, found: ${debs[*]:-none}" >&2; exit 1; }
deb=${debs[0]}
grep -qF "${deb##*/}" "$build/tmp/build.log" || fail "the guide's ls did not show ${deb##*/}"

if ! run "$build" repository "$(block repository)"; then
    show_log "$build" repository
    fail "the guide's folder-repository commands failed"
fi
grep -q '^Package: hyperbola-quiz$' "$build/srv/hyperbola-quiz/Packages" 2>/dev/null ||
    fail "the folder-repository lists no hyperbola-quiz"

# ---- a classroom computer (systemd and a session bus, as under any desktop): the package from
# its file, then from the school's folder (here a copy, as a network share shows it at the
# same path)
fresh
class=$root_dir
cp "$deb" "$class/root/"
mkdir -p "$class/srv"
cp -a "$build/srv/hyperbola-quiz" "$class/srv/"
root_run "$class" apt-get -q update >/dev/null 2>&1 || true
for recommends in '' --no-install-recommends; do
    root_run "$class" /usr/bin/env LANG=C.UTF-8 apt-get install --assume-no $recommends \
        "/root/${deb##*/}" >"$class/tmp/costs.log" 2>&1 || true
    echo "figures: the package on a bare root, ${recommends:-with Recommends}: $(costs "$class/tmp/costs.log")"
done
# What every desktop has: Debian 13's Qt recommends pull them into a bare root, and apt never
# takes the protected systemd-sysv, or what it needs, away again.
if ! root_run "$class" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive apt-get install -q -y systemd-sysv dbus-user-session \
    </dev/null >"$class/tmp/desktop.log" 2>&1; then
    tail -n 20 "$class/tmp/desktop.log" >&2
    echo "FAIL: could not give the classroom root systemd and a session bus" >&2
    exit 1
fi
before=$(packages "$class")

# After the guide's removal: the program gone, no package of the root's own taken or changed,
# none left in the "rc" state, and nothing apt would still take away. What apt keeps because
# a package of the root suggests it (Debian 13's systemd suggests libelf, which Mesa brings)
# is said, not failed.
removed() { # NAME HOW
    if ! run "$class" "$1" "$(block remove)" $'y\n'; then
        show_log "$class" "$1"
        fail "the guide's removal commands failed after the install $2"
    fi
    local after gone kept
    after=$(packages "$class")
    gone=$(comm -23 <(echo "$before") <(echo "$after"))
    kept=$(comm -13 <(echo "$before") <(echo "$after"))
    [ -z "$gone" ] || fail "after the install $2 and the guide's removal, these are gone or changed:
$gone"
    grep -v ' install ok installed$' <<<"$kept" | grep . &&
        fail "after the install $2 and the guide's removal, packages are left half removed"
    grep '^hyperbola-quiz ' <<<"$kept" && fail "the guide's removal left the program installed"
    root_run "$class" apt-get -s autoremove | grep '^Remv' &&
        fail "after the guide's removal apt would still remove the packages above"
    [ -z "$kept" ] || echo "note: apt keeps, as others want them: $(cut -d' ' -f1 <<<"$kept" | tr '\n' ' ')"
}

if ! run "$class" install "$(block install)"; then
    show_log "$class" install
    fail "the guide's install commands failed"
fi
root_run "$class" test -x /usr/bin/hyperbola-quiz || fail "no program after the install from the file"
removed remove-file "from the file"

if ! run "$class" repository-client "$(block repository-client)"; then
    show_log "$class" repository-client
    fail "the guide's commands for a classroom computer with the folder-repository failed"
fi
root_run "$class" test -x /usr/bin/hyperbola-quiz || fail "no program after the install from the folder"
removed remove-folder "from the folder"
if ! run "$class" remove-repository "$(block remove-repository)"; then
    show_log "$class" remove-repository
    fail "the guide's commands to remove the folder-repository failed"
fi
[ ! -e "$class/etc/apt/sources.list.d/hyperbola-quiz.list" ] || fail "the folder's source is still there"
keep_downloads "$class"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "README.ru.md: the administrator's commands work as printed on a fresh $release root"
