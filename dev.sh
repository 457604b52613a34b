#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# One entry point for every set-up step, so a fresh Debian 12 machine needs nothing by hand.
#   ./dev.sh run    install what is missing, build, start the program
#   ./dev.sh check [CTEST-ARGS]
#                   after every edit: build, run the fast tests (label fast: no real X server,
#                   screen reader or package root), in seconds; installs only on a first build
#   ./dev.sh test [CTEST-ARGS]
#                   install what is missing, build, run every test, then all again under ASan,
#                   then the benchmarks once, briefly (ctest's arguments, e.g. -LE LABEL, for both)
#   ./dev.sh soak   install what is missing, build, play the full random soak in both builds
#   ./dev.sh deb    install what is missing, build as shipped, pack build/release/deb/*.deb
#                   (QUIZ_MAINTAINER='Name <address>' and QUIZ_HOMEPAGE=URL/ from the environment
#                   the first time, then kept)
#   ./dev.sh bench  install what is missing, build the benchmarks optimised, print their table
#   ./dev.sh test-on bookworm|trixie [CTEST-ARGS]
#                   run `./dev.sh test` from a clean clone of HEAD inside a fresh minimal root of
#                   that Debian release, as a new machine would (root only; the bootstrapped
#                   root is kept in build/roots/ for a day)
set -euo pipefail
cd "$(dirname "$0")"

packages_file=packaging/debian-packages.txt

die() { echo "dev.sh: $*" >&2; exit 1; }

install_deps() {
    local pkgs
    mapfile -t pkgs < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$packages_file")
    install_packages "${pkgs[@]}"
}

install_packages() { # PACKAGE...
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "dev.sh: installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || die "need root or sudo to install: ${missing[*]}"
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

build() { # preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

case "${1:-}" in
run)
    install_deps
    build dev
    exec build/dev/app/hyperbola-quiz
    ;;
check)
    [ -d build/dev ] || install_deps
    build dev
    ctest --preset fast "${@:2}"
    ;;
test)
    install_deps
    build dev
    ctest --preset dev "${@:2}"
    # Every test once more with AddressSanitizer and UBSan (LeakSanitizer on).
    build asan
    ctest --preset asan "${@:2}"
    # The benchmarks are built in their own preset only; they must keep building and running.
    build bench
    cmake --build --preset bench --target bench_smoke
    ;;
soak)
    # The full soak, in both builds: at least 1000 whole runs and 100000 random events,
    # from a fresh seed unless one is given (./dev.sh soak SEED).
    install_deps
    export QUIZ_SOAK="--runs 1000 --events 100000 --seed ${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
    for preset in dev asan; do
        build "$preset"
        ctest --preset "$preset" -R '^soak\.random_runs$' --verbose
    done
    ;;
deb)
    install_deps
    settings=()
    [ -z "${QUIZ_MAINTAINER+set}" ] || settings+=("-DQUIZ_MAINTAINER=$QUIZ_MAINTAINER")
    [ -z "${QUIZ_HOMEPAGE+set}" ] || settings+=("-DQUIZ_HOMEPAGE=$QUIZ_HOMEPAGE")
    cmake --preset release "${settings[@]}" >/dev/null
    grep -q '^QUIZ_MAINTAINER:STRING=.' build/release/CMakeCache.txt ||
        die "name the package's maintainer once: QUIZ_MAINTAINER='Name <address>' ./dev.sh deb"
    cmake --build --preset release
    rm -rf build/release/deb
    cpack --config build/release/CPackConfig.cmake -B build/release/deb >/dev/null
    ls build/release/deb/*.deb
    ;;
bench)
    install_deps
    build bench
    cmake --build --preset bench --target bench
    ;;
deps)
    install_deps
    ;;
test-on)
    release=${2:-}
    case $release in
    bookworm | trixie) ;;
    *) die "usage: ./dev.sh test-on bookworm|trixie" ;;
    esac
    [ "$(id -u)" -eq 0 ] || die "test-on needs root: it bootstraps, mounts and enters a root"
    install_packages debootstrap git
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        echo "dev.sh: uncommitted changes are not tried; test-on takes HEAD" >&2
    # shellcheck source=tools/debian-root.bash
    . tools/debian-root.bash
    trap root_release_all EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    root_fresh "$release" "$PWD/build/roots"
    root_mount "$root_dir"
    git clone -q --no-hardlinks "$PWD" "$root_dir/root/hyperbola-quiz"
    git -C "$root_dir/root/hyperbola-quiz" remote remove origin
    echo "dev.sh: ./dev.sh test on a fresh $release root ($root_dir)"
    # In the background, so that a signal to this script is handled at once.
    chroot "$root_dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c 'cd /root/hyperbola-quiz && exec ./dev.sh test "$@"' test-on "${@:3}" </dev/null &
    wait $!
    ;;
*)
    echo "usage: ./dev.sh run | check | test | soak [SEED] | deb | bench | deps | test-on RELEASE" >&2
    exit 2
    ;;
esac
