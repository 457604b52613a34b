#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The release tarball and the Debian packages made from it, by Debian's own tools.
#
#   deb-build.sh dist SOURCE OUT   OUT/hyperbola-quiz-VERSION.tar.xz: the committed tree of a
#                                  git checkout, or the whole tree of an unpacked tarball
#                                  (build folders aside); the same bytes from either
#   deb-build.sh deb SOURCE OUT    that tarball as OUT/hyperbola-quiz_VERSION.orig.tar.xz, then
#                                  dpkg-buildpackage in OUT/hyperbola-quiz-VERSION: the source
#                                  package and the binary packages in OUT
#   deb-build.sh maintainer NAME   whether NAME would do as QUIZ_MAINTAINER (status 0), else why not
#
# For deb, QUIZ_MAINTAINER='Name <address>' names who builds (the Maintainer and the changelog's
# signer in place of the source's placeholder); QUIZ_NOCHECK=1 skips the build's tests (the
# nocheck option and profile). On Debian 12 the changelog gets a local rebuild entry
# (1.0.0-1~bookworm1, distribution bookworm), which sorts below Debian 13's 1.0.0-1.
set -euo pipefail

die() { echo "deb-build: $*" >&2; exit 1; }

check_maintainer() { # NAME
    local maintainer=$1
    [ -n "$maintainer" ] ||
        die "name who builds the package: QUIZ_MAINTAINER='Name <address>'"
    [[ "$maintainer" =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\.[^\<\>@\ ]+\>$ ]] ||
        die "QUIZ_MAINTAINER must read 'Name <address>', not '$maintainer'"
    # The guides' examples are no one's name: a package built with one would name nobody.
    case $maintainer in
    *'Имя Фамилия'* | *'ваш@адрес.рф'* | 'Name <'*)
        die "QUIZ_MAINTAINER '$maintainer' is the guide's example: give your own name and address" ;;
    esac
}

if [ "${1:-}" = maintainer ] && [ $# -eq 2 ]; then
    check_maintainer "$2"
    exit 0
fi

[ $# -eq 3 ] || die "usage: deb-build.sh dist|deb SOURCE OUT | maintainer NAME"
command=$1
source=$(realpath "$2")
mkdir -p "$3"
out=$(realpath "$3")
changelog=$source/debian/changelog
[ -f "$changelog" ] || die "$source has no debian/changelog"

placeholder='hyperbola-quiz contributors <maintainer@hyperbola-quiz.invalid>'

# The top entry of debian/changelog gives the version and the time of the release; every time
# stamp of the tarball and the packages is that time, as dpkg-buildpackage does for the
# packages.
top_version=$(sed -n '1s/^hyperbola-quiz (\([^)]*\)).*/\1/p' "$changelog")
[ -n "$top_version" ] || die "debian/changelog does not open with a hyperbola-quiz entry"
version=${top_version%-*}
release_date=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$changelog")
epoch=$(date -u -d "$release_date" +%s) || die "debian/changelog: bad date '$release_date'"
name=hyperbola-quiz-$version

# The files of the release: what HEAD holds in a git checkout, else what the folder holds.
export_tree() { # DIR
    local dir=$1
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
        [ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ] ||
            echo "deb-build: uncommitted changes are not packed: the release is HEAD" >&2
        git -C "$source" archive --format=tar HEAD | tar -x -C "$dir"
    else
        tar -C "$source" --exclude=./build --exclude='./build-*' --exclude=./.git -c . |
            tar -x -C "$dir"
    fi
}

# One tar for both ways in: names sorted, one owner, one time, the modes git knows (644, 755),
# xz on one thread (its threaded output differs).
dist() { # TARBALL
    local tarball=$1 tree
    tree=$(mktemp -d "$out/.tree.XXXXXX")
    export_tree "$tree/$name"
    tar -C "$tree" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
        --mode='u=rwX,go=rX' --mtime="@$epoch" -c "$name" | xz -9 -T1 -c >"$tarball.new"
    rm -rf "$tree"
    mv "$tarball.new" "$tarball"
}

case $command in
dist)
    dist "$out/$name.tar.xz"
    echo "$out/$name.tar.xz"
    exit 0
    ;;
deb) ;;
*) die "usage: deb-build.sh dist|deb SOURCE OUT" ;;
esac

check_maintainer "${QUIZ_MAINTAINER:-}"
maintainer=$QUIZ_MAINTAINER

orig=$out/hyperbola-quiz_$version.orig.tar.xz
rm -rf "${out:?}/$name" "$out"/hyperbola-quiz_* "$out"/hyperbola-quiz-dbgsym_*
dist "$orig"
tar -x -C "$out" -f "$orig"
tree=$out/$name

# Who builds signs: the placeholder of the source makes way for them.
for file in debian/control debian/changelog; do
    grep -qF "$placeholder" "$tree/$file" || die "$file lacks the maintainer placeholder"
    MAINTAINER=$maintainer PLACEHOLDER=$placeholder perl -pi -e \
        's/\Q$ENV{PLACEHOLDER}\E/$ENV{MAINTAINER}/g' "$tree/$file"
done

# Debian 12 gets the release rebuilt locally: its own entry, a second after the release's (a
# changelog's newest entry must be its latest), a suffix of its own (~bpo is the backports
# team's), the Policy version its tools know, and no override for what its tools do not say.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
buildpackage_args=()
if [ "$codename" = bookworm ]; then
    {
        echo "hyperbola-quiz ($top_version~bookworm1) bookworm; urgency=medium"
        echo
        echo "  * Rebuild for Debian 12 (bookworm)."
        echo "  * Standards-Version 4.6.2, the Policy of Debian 12's tools."
        echo
        echo " -- $maintainer  $(LC_ALL=C date -u -R -d "@$((epoch + 1))")"
        echo
        cat "$tree/debian/changelog"
    } >"$tree/debian/changelog.new"
    mv "$tree/debian/changelog.new" "$tree/debian/changelog"
    sed -i 's/^Standards-Version: .*/Standards-Version: 4.6.2/' "$tree/debian/control"
    # Neither remark that the binary package's overrides answer arises there (a second entry
    # is no first upload; AppStream 0.16 asks for no homepage), and an unused override is one.
    rm "$tree/debian/hyperbola-quiz.lintian-overrides"
fi

build_options=${DEB_BUILD_OPTIONS:-}
if [ "${QUIZ_NOCHECK:-}" = 1 ]; then
    build_options="$build_options nocheck"
    buildpackage_args+=(-Pnocheck)
fi

log=$out/build.log
if ! (cd "$tree" && DEB_BUILD_OPTIONS="${build_options# }" \
    dpkg-buildpackage --jobs-try=auto -us -uc "${buildpackage_args[@]}") >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    die "dpkg-buildpackage failed (log: $log)"
fi
ls "$out"/hyperbola-quiz_*.deb
