# shellcheck shell=bash
# The package lists are used by the scripts that source this file.
# shellcheck disable=SC2034
#
# The Debian packages that the scripts in this folder install, and the
# function that installs them. Sourced by those scripts.

# Runs a command as root: through sudo unless this script runs as root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -- "$@"; fi
}

# Runs apt-get as root, without questions, waiting for another apt or dpkg
# that holds the lock (an automatic upgrade, another check) to end.
apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 "$@"
}

# Installs the Debian packages named as arguments that are not installed yet.
install_missing_packages() {
    install_missing_packages_through "" "$@"
}

# The same on another system: RUN, the name of a command, runs its arguments
# as root there; "" is this machine (apt_get).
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

    echo "Installing ${missing[*]}" >&2
    local apt=(apt_get)
    [ -n "$run" ] && apt=("$run" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
    "${apt[@]}" update
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# What building the demo and its recorder needs, every recorded format included.
build_packages=(g++ cmake make pkg-config libsdl1.2-dev libsdl-ttf2.0-dev libgif-dev fonts-dejavu-core
    fontconfig libwebp-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev)
# The SDL2-backed SDL 1.2, which the tests and the benchmarks also run on.
compat_sdl_packages=(libsdl1.2-compat)
# A virtual X display, and the probe that sees when it takes clients.
virtual_display_packages=(xvfb x11-utils)
# The test suite's framework, Xlib's headers (a test reads the X display
# back), the decoders that read the recordings back (Pillow for GIF and
# WebP, the ffmpeg commands for video) and pyftsubset, which makes the page's
# font that a test compares with the whole one; the benchmarks' framework.
test_packages=(googletest libgtest-dev libx11-dev python3-pil ffmpeg fonttools)
benchmark_packages=(libbenchmark-dev)
# What the recordings are measured against, and the decoder of their frames.
recording_benchmark_packages=(gifsicle webp ffmpeg)
# The checks beside the suite: the formatting, the shell scripts, valgrind.
check_packages=(git clang-format shellcheck valgrind)
# The command-line fuzzer: clang with libFuzzer's runtime.
fuzz_packages=(clang libclang-rt-dev)
# Building a Debian package; its Build-Depends come from debian/control
# (install_build_dependencies).
packaging_packages=(dpkg-dev)
# Checking the package: its checkers, autopkgtest, piuparts, man, and
# hardening-check (in devscripts).
package_check_packages=(lintian autopkgtest piuparts man-db devscripts desktop-file-utils appstream)

# Whether the SDL 1.2 that builds link against is the classic one (Debian 12),
# beside which the SDL2-backed one is a package of its own. From Debian 13 on
# the SDL 1.2 library package is built from sdl12-compat's source, and no
# classic one exists. Call it after installing build_packages.
linked_sdl_is_classic() {
    # shellcheck disable=SC2016 # a field of dpkg-query's format, not of the shell
    [ "$(dpkg-query -W -f='${source:Package}' libsdl1.2debian)" = libsdl1.2 ]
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

# Installs what building the Debian package in the source folder DIR needs
# (its debian/control's Build-Depends), if anything is missing.
install_build_dependencies() {
    local dir=$1
    install_missing_packages "${packaging_packages[@]}"
    (cd "$dir" && dpkg-checkbuilddeps 2>/dev/null) && return 0
    echo "Installing the build dependencies of $dir" >&2
    apt_get update
    apt_get build-dep -y --no-install-recommends "$(realpath "$dir")/"
}

# Copies the files that git tracks in this checkout, as they are in the
# working tree, into the new folder DEST: what a fresh clone with these
# changes would hold, and nothing that a build left behind. A tree that is
# not a git checkout (a copy made by this function) is copied whole but for
# its build folder.
copy_checkout() {
    local dest=$1
    mkdir -p "$dest"
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
        git ls-files -z | tar --null --files-from=- --create --file=- | tar --extract --file=- --directory="$dest"
    else
        tar --exclude=./build --create --file=- . | tar --extract --file=- --directory="$dest"
    fi
}

# Makes in the new folder DEST the tree of the Debian source package: the
# upstream tarball TARBALL (tools/make-orig-tarball) unpacked, with the
# checkout's debian/ as copy_checkout copies it.
unpack_source_tree() {
    local tarball=$1 dest=$2 checkout
    checkout=$(mktemp -d)
    copy_checkout "$checkout"
    mkdir -p "$dest"
    tar --extract --file="$tarball" --directory="$dest" --strip-components=1
    mv "$checkout/debian" "$dest/debian"
    rm -rf "$checkout"
}

# What tools/build-web needs: emcc, pkg-config (the build finds SDL and
# SDL_ttf through it), dpkg-source to unpack Debian's source packages, and
# pyftsubset for the page's font.
web_build_packages=(emscripten cmake make pkg-config dpkg-dev xz-utils fonts-dejavu-core fontconfig fonttools)

# What the browser test needs: a browser, a web server for the page, node
# for the test's DevTools driver, and Python's imaging library to count the
# colours of a saved animation's frames.
web_test_packages=(chromium python3 python3-pil nodejs)

# What tools/build-windows needs: the cross compiler, and dpkg-source to
# unpack Debian's source packages.
windows_build_packages=(g++-mingw-w64-x86-64 cmake make pkg-config dpkg-dev xz-utils fonts-dejavu-core
    fontconfig zip librsvg2-bin icoutils)

# What the test of the Windows programs under Wine needs (tests/windows/wine-test),
# the virtual display for the demo's window included.
windows_test_packages=(wine64 python3 icoutils "${virtual_display_packages[@]}")

# The Debian mirror this machine's apt takes its packages from.
debian_mirror() {
    local codename
    # shellcheck source=/dev/null # the system's own file
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # shellcheck disable=SC2016 # a field of apt-get's format, not of the shell
    apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 'Origin: Debian' \
        'Label: Debian' "Codename: $codename" | head -n 1
}
