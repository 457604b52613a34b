# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Fresh minimal Debian roots for trying the project and its package as a new machine would.
# Sourced by dev.sh (test-on) and the package install test; needs root, debootstrap and flock.
#
#   root_base RELEASE CACHE     the pristine root of RELEASE under CACHE, bootstrapped when
#                               missing or older than a day; prints its path. Never entered.
#   root_fresh RELEASE CACHE    a new copy of it under CACHE, its path in $root_dir (call it
#                               directly, not in $(...), so that it is remembered)
#   root_mount ROOT             proc, sys, dev (with its own shm) and a private /tmp inside ROOT
#   root_release ROOT           stops what still runs inside ROOT, unmounts all of ROOT's mounts,
#                               then removes ROOT, but only once nothing is mounted below it
#
# Whoever sources this sets `trap root_release_all EXIT` (and turns INT/TERM/HUP into exit):
# every root handed out is then released on every way out.

# Roots handed out by root_fresh, released by root_release_all.
root_taken=()

root_die() {
    echo "debian-root: $*" >&2
    exit 1
}

# The Debian archive this machine's apt uses, and its security archive if it has one.
root_mirror() {
    local own
    own=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Identifier: Packages' 2>/dev/null |
        awk -v own="$own" '$1 == own { print $2; found = 1; exit }
                           END { if (!found) exit 1 }' ||
        apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 2>/dev/null |
        grep -v -- '-security' | head -n 1
}

root_security_mirror() {
    apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Identifier: Packages' 2>/dev/null |
        awk '$1 ~ /-security$/ { print $2; exit }'
}

root_base() { # RELEASE CACHE
    local release=$1 cache=$2
    local dir=$cache/$release
    local base=$dir/base stamp=$dir/base.stamp
    mkdir -p "$dir"
    (
        flock 9
        if [ -d "$base" ] && [ -f "$stamp" ] && [ -z "$(find "$stamp" -mmin +1440)" ]; then
            exit 0
        fi
        local mirror security
        mirror=$(root_mirror) || true
        [ -n "$mirror" ] || root_die "no Debian archive in this machine's apt sources"
        security=$(root_security_mirror) || true
        echo "debian-root: bootstrapping $release from this machine's archive" >&2
        rm -rf "$base.new"
        if ! debootstrap --variant=minbase --include=git,sudo "$release" "$base.new" "$mirror" \
            >"$dir/debootstrap.log" 2>&1; then
            tail -n 20 "$dir/debootstrap.log" >&2
            root_die "debootstrap $release failed (log: $dir/debootstrap.log)"
        fi
        # The sources of a newly installed machine: the release, its updates, its security fixes.
        {
            echo "deb $mirror $release main"
            echo "deb $mirror $release-updates main"
            [ -z "$security" ] || echo "deb $security $release-security main"
        } >"$base.new/etc/apt/sources.list"
        # debootstrap leaves its downloads behind; a new machine starts with an empty cache.
        rm -f "$base.new"/var/cache/apt/archives/*.deb
        rm -rf "$base.old"
        [ ! -d "$base" ] || mv "$base" "$base.old"
        mv "$base.new" "$base"
        rm -rf "$base.old"
        touch "$stamp"
    ) 9>"$dir/lock" || exit 1
    echo "$base"
}

root_fresh() { # RELEASE CACHE
    local release=$1 cache=$2 base root
    base=$(root_base "$release" "$cache") || exit 1
    root=$(mktemp -d "$cache/$release/run.XXXXXX")
    root_taken+=("$root")
    root_dir=$root
    # Shared lock: the base is not replaced while it is being copied.
    (flock -s 9 && cp -a "$base/." "$root/") 9>"$cache/$release/lock" ||
        root_die "could not copy $base"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

# Mount points below ROOT, deepest first.
root_mounts_below() { # ROOT
    local root
    root=$(realpath "$1")
    awk -v root="$root" '{ gsub(/\\040/, " ", $5) } $5 == root || index($5, root "/") == 1 { print $5 }' \
        /proc/self/mountinfo | sort -r
}

root_mount() { # ROOT
    local root=$1
    mount -t proc proc "$root/proc"
    mount --bind /sys "$root/sys"
    mount -o remount,bind,ro "$root/sys"
    mount --bind /dev "$root/dev"
    mkdir -p "$root/dev/shm" "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
}

# Processes whose root directory is ROOT: whatever a run left behind in it.
root_processes() { # ROOT
    local root pid link
    root=$(realpath "$1")
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && echo "$pid"
    done
    return 0
}

root_release() { # ROOT
    local root=$1 pids mounts m tries
    [ -d "$root" ] || return 0
    for signal in TERM KILL; do
        pids=$(root_processes "$root")
        [ -n "$pids" ] || break
        # shellcheck disable=SC2086
        kill -s "$signal" $pids 2>/dev/null || true
        for tries in 1 2 3 4 5 6 7 8 9 10; do
            [ -n "$(root_processes "$root")" ] || break
            sleep 0.3
        done
    done
    for tries in 1 2 3; do
        mounts=$(root_mounts_below "$root")
        [ -n "$mounts" ] || break
        for m in $mounts; do
            umount "$m" 2>/dev/null || true
        done
    done
    mounts=$(root_mounts_below "$root")
    if [ -n "$mounts" ]; then
        echo "debian-root: still mounted, $root is left in place:" $mounts >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
}

root_release_all() {
    local status=$? root
    trap - EXIT INT TERM HUP
    for root in "${root_taken[@]}"; do
        root_release "$root" || status=1
    done
    root_taken=()
    exit "$status"
}
