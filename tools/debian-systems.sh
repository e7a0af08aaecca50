# shellcheck shell=bash
# Minimal Debian systems in folders of their own, made with debootstrap from
# this machine's own Debian mirror and entered with chroot. Sourced, after
# tools/packages.sh, by the scripts that make them; every function here needs root.

# Everything mounted at or below FOLDER, deepest first.
mounts_under() {
    local folder=$1 point
    while read -r _ point _; do
        case "$point/" in "$folder"/*) echo "$point" ;; esac
    done </proc/self/mounts | sort -r
}

# Ends every process that runs inside the system at SYSTEM (a server a
# stopped command left behind), so that nothing holds its mounts.
kill_processes_in() {
    local system=$1 process
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2>/dev/null)" = "$system" ] && kill -KILL "${process#/proc/}" 2>/dev/null
    done
    return 0
}

unmount_under() {
    local point
    for point in $(mounts_under "$1"); do
        umount "$point" 2>/dev/null || umount -l "$point"
    done
}

# Mounts what programs inside the system at SYSTEM expect: /proc, /sys, and
# this machine's /dev with its pseudo-terminals (the tests run the recorder on
# one) and shared memory (the browser needs it).
mount_system() {
    local system=$1
    mountpoint -q "$system/proc" || mount -t proc proc "$system/proc"
    mountpoint -q "$system/sys" || mount -t sysfs sysfs "$system/sys"
    mountpoint -q "$system/dev" || mount --bind /dev "$system/dev"
    mountpoint -q "$system/dev/pts" || mount --bind /dev/pts "$system/dev/pts"
    mountpoint -q "$system/dev/shm" || mount --bind /dev/shm "$system/dev/shm"
}

# Runs a command inside the system at SYSTEM as root, with a clean
# environment and the variables named after it (NAME=VALUE) added.
in_system() {
    local system=$1
    shift
    chroot "$system" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
