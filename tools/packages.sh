# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the other scripts in this folder.
install_missing_packages() {
    install_missing_packages_through "" "$@"
}

# The same on another system: RUN, the name of a command, runs its arguments
# as root there; "" is this machine, where apt-get goes through sudo unless
# this script runs as root.
install_missing_packages_through() {
    local run=$1
    shift
    local missing=()
    local package
    for package in "$@"; do
        if ! $run dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    [ -z "$run" ] && [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    $run "${as_root[@]}" apt-get update -q
    $run "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_packages=(g++ cmake make pkg-config libsdl1.2-dev libsdl-ttf2.0-dev libgif-dev fonts-dejavu-core
    fontconfig)

# Whether the SDL 1.2 that builds link against is the classic one (Debian 12),
# beside which the SDL2-backed one is a package of its own. From Debian 13 on
# libsdl1.2-dev brings the SDL2-backed build, which reports patch levels from
# 50 up, and no classic one exists. Call it after installing build_packages.
linked_sdl_is_classic() {
    local version
    version=$(pkg-config --modversion sdl)
    [ "${version##*.}" -lt 50 ]
}

# Installs the SDL2-backed SDL 1.2 beside a classic one; nothing where the
# SDL2-backed one is the only build.
install_sdl12_compat_beside_classic() {
    if linked_sdl_is_classic; then
        install_missing_packages libsdl1.2-compat
    fi
}

# Where Debian puts the SDL2-backed SDL 1.2 beside the classic one, selected
# at run time through LD_LIBRARY_PATH. Needs gcc, so call it after installing
# build_packages.
sdl12_compat_dir() {
    echo "/usr/lib/$(gcc -print-multiarch)/sdl12-compat"
}
