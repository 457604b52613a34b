#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Qt for Windows, built statically from Debian 13's own qt6-base source package with Debian's
# mingw-w64, on Debian 12 or 13 alike.
#   tools/windows-qt.bash BUILD_DIR   prints the folder of the Qt for Windows to build against
# The folder, BUILD_DIR/qt-windows/VERSION-HASH, is named after the Qt version and a hash of
# everything that decides what is built (the Debian source version, the configure options, the
# toolchain file): it is built only when missing, and the older ones are removed then. It holds
#   target/        Qt for Windows (CMAKE_PREFIX_PATH; target/lib/cmake/Qt6/qt.toolchain.cmake)
#   host/          moc, rcc, uic... of the same source, for this machine (QT_HOST_PATH)
#   source/        Debian's source package as fetched (.dsc, .orig.tar.xz, .debian.tar.xz)
#   configure.txt  the configure lines used, for the licence bundle
#   toolchain.cmake
# Qt's cross build needs host tools of its very own version; Debian 12 ships 6.4, so they
# are built here from the same source (under a minute) rather than taken from /usr.
set -euo pipefail

die() { echo "windows-qt: $*" >&2; exit 1; }
[ $# -eq 1 ] || die "usage: tools/windows-qt.bash BUILD_DIR"
repo=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1/qt-windows"
top=$(cd "$1/qt-windows" && pwd)
jobs=${QUIZ_QT_JOBS:-$(nproc)}

# The source release; its security updates replace the version, and with it the folder.
suite=trixie
triplet=x86_64-w64-mingw32

# What Qt for Windows is: Widgets on the Windows platform, every library it needs bundled and
# linked in, nothing the program does not use.
target_options=(-static -release -nomake tests -nomake examples
    -no-opengl -no-dbus -no-icu -no-glib
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-feature-testlib
    # Debian's +dfsg tree drops wintab.h
    -no-feature-tabletevent
    # mingw-w64's gcc 12 fails with an internal error emitting SEH unwind data for it; Windows
    # probes the stack of large frames itself
    -no-feature-stack_clash_protection)
# The host tools alone: no GUI, nothing but what the cross build runs.
host_options=(-release -nomake tests -nomake examples -no-gui -no-widgets -no-dbus -no-icu
    -no-opengl -no-glib -no-feature-sql -no-feature-network -no-feature-xml
    -no-feature-concurrent -no-feature-testlib)

# A private apt configuration: Debian 13's source and mingw-w64 packages, without touching the
# machine's own sources.
apt_dir=$top/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/preferences.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $suite-security main
deb [signed-by=$keyring arch=amd64] http://deb.debian.org/debian $suite main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Etc::Preferences=$apt_dir/preferences" -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
    -o Dir::State::status=/dev/null -o APT::Architecture=amd64 -o APT::Sandbox::User=root -q)

newest_built() { # the newest complete folder, for a machine that cannot reach the archive
    local dir
    dir=$(ls -td "$top"/*-*/.complete 2>/dev/null | head -n1) || true
    [ -n "$dir" ] && dirname "$dir"
}

if ! apt-get "${apt_opts[@]}" update >"$top/apt-update.log" 2>&1; then
    if built=$(newest_built); then
        echo "windows-qt: the archive is out of reach; using $built" >&2
        echo "$built"
        exit 0
    fi
    cat "$top/apt-update.log" >&2
    die "cannot read Debian's $suite source index"
fi
debian_version=$(apt-cache "${apt_opts[@]}" showsrc --only-source qt6-base |
    sed -n 's/^Version: //p' | while read -r v; do echo "$v"; done |
    { best=""; while read -r v; do
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done; echo "$best"; })
[ -n "$debian_version" ] || die "no qt6-base source in Debian $suite"
qt_version=${debian_version%%+*}

# Debian 12's mingw-w64 lacks what Qt 6.8's UI Automation bridge compiles and links against.
need_overlay=no
[ -e /usr/$triplet/lib/libuiautomationcore.a ] || need_overlay=yes

hash=$( {
    echo "$debian_version"
    printf '%s\n' "${target_options[@]}" -- "${host_options[@]}"
    cat "$repo/packaging/windows/mingw-w64.cmake"
    echo "overlay $need_overlay"
    x86_64-w64-mingw32-g++-posix -dumpfullversion
} | sha256sum | cut -c1-12)
qt_dir=$top/$qt_version-$hash
if [ -e "$qt_dir/.complete" ]; then
    echo "$qt_dir"
    exit 0
fi

echo "windows-qt: building Qt $qt_version for Windows from Debian's qt6-base $debian_version" \
    "into $qt_dir ($jobs jobs)" >&2
start=$(date +%s)
rm -rf "$qt_dir"
mkdir -p "$qt_dir/source"
work=$top/work-$hash
rm -rf "$work"
mkdir -p "$work"

# The source as Debian publishes it (apt checks it against the signed index), unpacked with
# Debian's patches applied.
(cd "$qt_dir/source" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$debian_version" \
    >"$work/source.log" 2>&1) || { cat "$work/source.log" >&2; die "cannot fetch qt6-base $debian_version"; }
dpkg-source -x "$qt_dir/source"/qt6-base_*.dsc "$work/src" >"$work/unpack.log" 2>&1 ||
    { cat "$work/unpack.log" >&2; die "cannot unpack qt6-base $debian_version"; }

overlay_line=""
if [ "$need_overlay" = yes ]; then
    mkdir -p "$work/debs" "$qt_dir/mingw-overlay/include" "$qt_dir/mingw-overlay/lib"
    (cd "$work/debs" && apt-get "${apt_opts[@]}" download mingw-w64-common mingw-w64-x86-64-dev \
        >"$work/debs.log" 2>&1) || { cat "$work/debs.log" >&2; die "cannot fetch Debian $suite's mingw-w64"; }
    for deb in "$work/debs"/*.deb; do dpkg-deb -x "$deb" "$work/debs/root"; done
    cp "$work/debs/root/usr/share/mingw-w64/include"/uiautomation*.h "$qt_dir/mingw-overlay/include/"
    cp "$work/debs/root/usr/$triplet/lib/libuiautomationcore.a" "$qt_dir/mingw-overlay/lib/"
    mv "$work/debs"/*.deb "$qt_dir/mingw-overlay/"
    overlay_line="set(QUIZ_MINGW_OVERLAY \"$qt_dir/mingw-overlay\")"
fi
# Qt records this file and reads it again for every program built against it.
{
    echo "# Written by tools/windows-qt.bash: the toolchain Qt $qt_version for Windows was built with."
    [ -z "$overlay_line" ] || echo "$overlay_line"
    cat "$repo/packaging/windows/mingw-w64.cmake"
} >"$qt_dir/toolchain.cmake"

mkdir -p "$work/host-build" "$work/target-build"
(cd "$work/host-build" && "$work/src/configure" -prefix "$qt_dir/host" "${host_options[@]}" -- -Wno-dev \
    >"$work/host-configure.log" 2>&1 && cmake --build . --parallel "$jobs" >"$work/host-build.log" 2>&1 &&
    cmake --install . >"$work/host-install.log" 2>&1) ||
    { tail -n 40 "$work"/host-*.log >&2; die "the host tools did not build (logs in $work)"; }
host_done=$(date +%s)

target_cmake=(-Wno-dev -DCMAKE_TOOLCHAIN_FILE="$qt_dir/toolchain.cmake" -DQT_HOST_PATH="$qt_dir/host")
(cd "$work/target-build" && "$work/src/configure" -prefix "$qt_dir/target" "${target_options[@]}" \
    -- "${target_cmake[@]}" >"$work/target-configure.log" 2>&1 &&
    cmake --build . --parallel "$jobs" >"$work/target-build.log" 2>&1 &&
    cmake --install . >"$work/target-install.log" 2>&1) ||
    { tail -n 40 "$work"/target-*.log >&2; die "Qt for Windows did not build (logs in $work)"; }

{
    echo "Qt $qt_version for Windows: Debian's qt6-base $debian_version (Debian $suite), unpacked"
    echo "with dpkg-source -x (Debian's patches applied), built with $(x86_64-w64-mingw32-g++-posix --version | head -n1)."
    echo
    echo "Host tools: configure -prefix HOST ${host_options[*]}"
    echo "Qt for Windows: configure -prefix PREFIX ${target_options[*]} -- -DCMAKE_TOOLCHAIN_FILE=toolchain.cmake -DQT_HOST_PATH=HOST"
    if [ -n "$overlay_line" ]; then
        echo
        echo "mingw-w64's UI Automation headers and uiautomationcore import library from Debian $suite's"
        echo "$(cd "$qt_dir/mingw-overlay" && ls ./*.deb | sed 's|^\./||' | tr '\n' ' ')"
    fi
} >"$qt_dir/configure.txt"
rm -rf "$work"
touch "$qt_dir/.complete"
# Only the folder just built is kept.
for old in "$top"/*-*/; do
    old=${old%/}
    [ "$old" = "$qt_dir" ] || [ ! -e "$old/.complete" ] || rm -rf "$old"
done
echo "windows-qt: host tools $((host_done - start)) s, Qt for Windows $(($(date +%s) - host_done)) s" >&2
echo "$qt_dir"
