# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Fresh minimal Debian roots for trying the project and its package as a new machine would.
# Sourced by dev.sh (test-on), the package install test and any check that runs commands in a
# fresh root of a release; needs root, mmdebstrap and util-linux (unshare, nsenter, setpriv).
#
#   root_fresh RELEASE CACHE   a new root of RELEASE under CACHE, its path in $root_dir (call it
#                              directly, not in $(...), so that it is remembered), with /proc,
#                              /sys (read-only), /dev (its own pts and shm) and a /tmp of its own
#   root_run ROOT COMMAND...   COMMAND in ROOT, as a new machine's root would run it; returns
#                              its status. Ended, as is all it started, with ROOT or with the
#                              shell that called root_run, whichever goes first.
#   root_release ROOT          ends every process in ROOT, then removes ROOT
#   root_release_all           releases every root handed out; for the EXIT trap
#
# Each root has a PID and a mount namespace of its own (unshare). Every process root_run starts
# lives in them and the mounts are seen nowhere else, so ending the namespace's first process
# ends them all and takes the mounts with them. The pristine root of each release (mmdebstrap,
# as a tarball) is kept under CACHE and made anew when older than a day.
#
# Whoever sources this sets `trap root_release_all EXIT` and turns INT, TERM and HUP into exit:
#
#   . tools/debian-root.bash
#   trap root_release_all EXIT; trap 'exit 130' INT; trap 'exit 143' TERM; trap 'exit 129' HUP
#   root_fresh trixie "$PWD/build/roots"
#   root_run "$root_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin sh -c 'apt-get update'

# Roots and partly written tarballs handed out, removed by root_release_all.
root_taken=()
# Per root: the unshare that holds its namespaces, and their first process (a host PID).
declare -A root_holder=() root_init=()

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

# The pristine root of RELEASE as a tarball, its path in $root_tarball. A new one is written
# beside the old and renamed over it, so a root being unpacked from the old one reads on and
# two runs at once need no lock.
root_base() { # RELEASE CACHE
    local release=$1 cache=$2 dir new mirror security
    dir=$cache/$release
    root_tarball=$dir/base.tar
    mkdir -p "$dir"
    if [ -f "$root_tarball" ] && [ -z "$(find "$root_tarball" -mmin +1440)" ]; then
        return 0
    fi
    mirror=$(root_mirror) || true
    [ -n "$mirror" ] || root_die "no Debian archive in this machine's apt sources"
    security=$(root_security_mirror) || true
    new=$(mktemp --suffix=.tar "$dir/base.XXXXXX")
    root_taken+=("$new")
    echo "debian-root: bootstrapping $release from this machine's archive" >&2
    # The sources of a newly installed machine: the release, its updates, its security fixes.
    # mmdebstrap leaves no downloads behind, as a new machine starts with an empty cache.
    if ! TMPDIR=$dir mmdebstrap --variant=minbase --include=git,sudo --format=tar "$release" "$new" \
        "deb $mirror $release main" "deb $mirror $release-updates main" \
        ${security:+"deb $security $release-security main"} >"$dir/mmdebstrap.log" 2>&1; then
        tail -n 20 "$dir/mmdebstrap.log" >&2
        root_die "mmdebstrap $release failed (log: $dir/mmdebstrap.log)"
    fi
    mv -f "$new" "$root_tarball"
}

# The first process of a root's namespaces: mounts what a booted machine has, then only reaps
# the orphans of the processes root_run starts, until it is killed.
# shellcheck disable=SC2016
root_init_script='
root=$1
exec 2>&1
# The root a mount of its own, so that an unshare run inside it (a root within a root) can
# make "/" private, as it does first.
mount --bind "$root" "$root" &&
    mount -t proc proc "$root/proc" &&
    mount --bind /sys "$root/sys" && mount -o remount,bind,ro "$root/sys" &&
    mount --bind /dev "$root/dev" &&
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm" &&
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts" || exit 1
echo ready
exec </dev/null >/dev/null 2>&1
while :; do sleep 1; done
'

root_fresh() { # RELEASE CACHE
    local release=$1 cache=$2 root holder line ready init=
    root_base "$release" "$cache"
    root=$(mktemp -d "$cache/$release/run.XXXXXX")
    root_taken+=("$root")
    # shellcheck disable=SC2034 # the caller's
    root_dir=$root
    tar -xf "$root_tarball" -C "$root" --numeric-owner || root_die "could not unpack $root_tarball"
    chmod 755 "$root"
    mkdir -p "$root/dev/shm" "$root/dev/pts"
    chmod 1777 "$root/tmp"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    # The holder dies with this shell, however it ends, and takes the namespaces with it.
    exec {line}< <(exec setpriv --pdeathsig KILL -- unshare --pid --fork --mount --kill-child -- \
        /bin/bash -c "$root_init_script" root-init "$root" 2>/dev/null)
    holder=$!
    root_holder[$root]=$holder
    while read -r -u "$line" -t 60 ready; do
        [ "$ready" = ready ] && { init=$(</proc/"$holder"/task/"$holder"/children); break; }
        echo "debian-root: $ready" >&2
    done
    exec {line}<&-
    init=${init%% *}
    [ -n "$init" ] || root_die "could not set up the namespaces of $root"
    root_init[$root]=$init
}

root_run() { # ROOT COMMAND...
    local root=$1
    shift
    [ -n "${root_init[$root]:-}" ] || root_die "$root is not a root of root_fresh"
    # nsenter gets KILL if its caller goes, and the command TERM if nsenter goes. Entering a
    # mount namespace moves to its "/"; --root keeps the first process's own, which for a root
    # made inside another root is that root, where ROOT's path holds.
    setpriv --pdeathsig KILL -- nsenter --target "${root_init[$root]}" --pid --mount --root -- \
        setpriv --pdeathsig TERM -- chroot "$root" "$@"
}

root_release() { # ROOT
    local root=$1 holder=${root_holder[$1]:-} init=${root_init[$1]:-}
    # Killing the namespace's first process kills every other one in it; the holder returns
    # once they have all ended. A holder whose first process is not known yet is killed
    # itself, and kills that process.
    if [ -n "$init" ]; then
        kill -KILL "$init" 2>/dev/null || true
    elif [ -n "$holder" ]; then
        kill -KILL "$holder" 2>/dev/null || true
    fi
    [ -z "$holder" ] || wait "$holder" 2>/dev/null || true
    unset "root_holder[$root]" "root_init[$root]"
    [ ! -e "$root" ] || rm -rf --one-file-system "$root"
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
