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
#   ./dev.sh deb    install the build dependencies alone, then the source package and the .deb
#                   in build/deb/ by dpkg-buildpackage, without the build's tests
#                   (QUIZ_MAINTAINER='Name <address>' from the environment the first time, then
#                   kept in build/maintainer)
#   ./dev.sh dist   the release tarball build/dist/hyperbola-quiz-VERSION.tar.xz
#   ./dev.sh bench  install what is missing, build the benchmarks optimised, print their table
#   ./dev.sh windows
#                   install what is missing, build Qt for Windows once (tools/windows-qt.bash),
#                   cross-build the program: build/windows/hyperbola-quiz.exe, the installer
#                   build/windows/hyperbola-quiz-VERSION.msi and, beside them, the sources
#                   the licences ask for (docs/windows.md)
#   ./dev.sh windows-test [CTEST-ARGS]
#                   the same, then the Windows tests under Wine (label windows)
#   ./dev.sh test-on bookworm|trixie [CTEST-ARGS]
#                   run `./dev.sh test` from a clean clone of HEAD inside a fresh minimal root of
#                   that Debian release, as a new machine would (root only; the bootstrapped
#                   root is kept in build/roots/ for a day)
set -euo pipefail
cd "$(dirname "$0")"

packages_file=packaging/debian-packages.txt

die() { echo "dev.sh: $*" >&2; exit 1; }

# Everything: the build dependencies of debian/control, the offscreen tests' among them, and
# the other test tools of the package list.
install_deps() {
    install_build_deps
    install_list "$packages_file"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        command -v sudo >/dev/null || die "need root or sudo to install packages"
        sudo "$@"
    fi
}

install_build_deps() { # [PROFILE]: what debian/control's Build-Depends names (for that profile)
    local profile=()
    [ -z "${1:-}" ] || profile=(-P "$1")
    if command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps "${profile[@]}" 2>/dev/null; then
        return 0
    fi
    echo "dev.sh: installing the build dependencies of debian/control${1:+ (profile $1)}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get -o DPkg::Lock::Timeout=600 update -q
    as_root apt-get -o DPkg::Lock::Timeout=600 build-dep -y -q --no-install-recommends \
        "${profile[@]}" ./ </dev/null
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
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get -o DPkg::Lock::Timeout=600 update -q
    as_root apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

install_list() { # FILE: the packages a list names, one a line, `#` for comments
    local pkgs
    mapfile -t pkgs < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$1")
    install_packages "${pkgs[@]}"
}

# The cross build for Windows against Qt for Windows built from Debian's source, and the
# release folder build/windows/ from it.
build_windows() {
    local qt
    # With the test profile: the Windows tests build GoogleTest from its source and show the
    # windows in the fonts the Linux tests use.
    install_build_deps
    install_list packaging/windows/debian-packages.txt
    qt=$(tools/windows-qt.bash build)
    # Debian's Qt turns its automatic plugin inclusion off; a static .exe needs it to link the
    # Windows platform plugin.
    cmake -S . -B build/windows-cross -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/target/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DQUIZ_WINDOWS_TESTS=ON >/dev/null
    cmake --build build/windows-cross >&2
    tools/windows-release.bash build/windows-cross "$qt" build/windows >/dev/null
    echo "dev.sh: build/windows/: $(cd build/windows && echo *)" >&2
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
    mkdir -p build
    if [ -n "${QUIZ_MAINTAINER:-}" ]; then
        # Before anything is installed: a name that will not do is refused at once.
        tools/deb-build.sh maintainer "$QUIZ_MAINTAINER"
        printf '%s\n' "$QUIZ_MAINTAINER" >build/maintainer
    elif [ -f build/maintainer ]; then
        QUIZ_MAINTAINER=$(cat build/maintainer)
    else
        die "name the package's maintainer once: QUIZ_MAINTAINER='Name <address>' ./dev.sh deb"
    fi
    # Build dependencies only: the nocheck profile leaves out what the build's tests need.
    install_build_deps nocheck
    QUIZ_MAINTAINER=$QUIZ_MAINTAINER QUIZ_NOCHECK=1 tools/deb-build.sh deb . build/deb
    ;;
dist)
    tools/deb-build.sh dist . build/dist
    ;;
bench)
    install_deps
    build bench
    cmake --build --preset bench --target bench
    ;;
deps)
    install_deps
    ;;
windows)
    build_windows
    ;;
windows-test)
    build_windows
    ctest --test-dir build/windows-cross -L windows --output-on-failure -j4 "${@:2}"
    ;;
test-on)
    release=${2:-}
    case $release in
    bookworm | trixie) ;;
    *) die "usage: ./dev.sh test-on bookworm|trixie" ;;
    esac
    [ "$(id -u)" -eq 0 ] || die "test-on needs root: it bootstraps, mounts and enters a root"
    install_packages mmdebstrap git
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        echo "dev.sh: uncommitted changes are not tried; test-on takes HEAD" >&2
    # shellcheck source=tools/debian-root.bash
    . tools/debian-root.bash
    trap root_release_all EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    root_fresh "$release" "$PWD/build/roots"
    git clone -q --no-hardlinks "$PWD" "$root_dir/root/hyperbola-quiz"
    git -C "$root_dir/root/hyperbola-quiz" remote remove origin
    echo "dev.sh: ./dev.sh test on a fresh $release root ($root_dir)"
    # In the background, so that a signal to this script is handled at once.
    root_run "$root_dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c 'cd /root/hyperbola-quiz && exec ./dev.sh test "$@"' test-on "${@:3}" </dev/null &
    wait $!
    ;;
*)
    echo "usage: ./dev.sh run | check | test | soak [SEED] | deb | dist | bench | deps | windows | windows-test | test-on RELEASE" >&2
    exit 2
    ;;
esac
