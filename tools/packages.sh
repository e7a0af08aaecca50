# shellcheck shell=bash
# The package lists are used by the scripts that source this file.
# shellcheck disable=SC2034
#
# The Debian packages that the scripts in this folder install, and the
# function that installs them. Sourced by those scripts.

# Installs the Debian packages named as arguments that are not installed yet.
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
        # shellcheck disable=SC2016 # a field of dpkg-query's format, not of the shell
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

# What building the demo and its recorder needs.
build_packages=(g++ cmake make pkg-config libsdl1.2-dev libsdl-ttf2.0-dev libgif-dev fonts-dejavu-core
    fontconfig)
# The SDL2-backed SDL 1.2, which the tests and the benchmarks also run on.
compat_sdl_packages=(libsdl1.2-compat)
# A virtual X display, and the probe that sees when it takes clients.
virtual_display_packages=(xvfb x11-utils)
# The test suite's framework, and the benchmarks'.
test_packages=(googletest libgtest-dev)
benchmark_packages=(libbenchmark-dev)
# Building a Debian package: the build flags and the library dependencies,
# and CPack's check of which installed files are programs to strip.
packaging_packages=(dpkg-dev file)

# Where Debian puts the SDL2-backed SDL 1.2, selected at run time through
# LD_LIBRARY_PATH. Needs gcc, so call it after installing build_packages.
sdl12_compat_dir() {
    echo "/usr/lib/$(gcc -dumpmachine)/sdl12-compat"
}

# What tools/build-web needs: emcc, and dpkg-source to unpack Debian's
# source packages.
web_build_packages=(emscripten cmake make dpkg-dev xz-utils fonts-dejavu-core fontconfig)

# What the browser test needs: a browser, and a web server for the page.
web_test_packages=(chromium python3)
