# shellcheck shell=bash
# Builds the libraries that the web page and the Windows programs link from
# their sources, and the programs on them. The sources, pinned in
# cmake/libraries/sources.txt, are fetched into build/libraries/sources/,
# checked and unpacked into build/libraries/src/; the CMake project
# cmake/libraries builds them through its presets into
# build/libraries/PRESET/prefix. Sourced by tools/build-web and
# tools/build-windows after tools/packages.sh, from the checkout's root.

libraries_dir=$PWD/build/libraries
# The builds share this machine with others.
build_jobs=$(nproc)
[ "$build_jobs" -gt 8 ] && build_jobs=8
# The presets whose libraries build_libraries has built afresh in this run,
# each between spaces.
rebuilt_libraries=" "

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

check_sha256() {
    local file=$1
    shift
    local actual expected
    actual=$(sha256sum "$file" | cut -d' ' -f1)
    for expected in "$@"; do
        [ "$actual" = "$expected" ] && return 0
    done
    fail "$file has the checksum $actual, not the one expected"
}

# Downloads Debian's source package NAME=VERSION into build/libraries/sources
# through an apt configuration of its own, which names Debian 12's source
# archive on the mirror this machine uses: the pinned versions are there on
# every release, and the machine's apt is left untouched.
fetch_debian_source() {
    local apt_dir=$libraries_dir/apt
    local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -q)
    if [ ! -e "$apt_dir/updated" ]; then
        local mirror
        mirror=$(debian_mirror)
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
            "${mirror:-http://deb.debian.org/debian} bookworm main" >"$apt_dir/sources.list"
        apt-get "${apt_options[@]}" update
        touch "$apt_dir/updated"
    fi
    (cd "$libraries_dir/sources" && apt-get "${apt_options[@]}" source --download-only "$1")
}

# Unpacks the Debian source package NAME=VERSION into src/FOLDER, with
# Debian's patches applied, once its .dsc has the checksum SHA256: the .dsc
# holds the checksums of the tarballs, which dpkg-source checks in turn.
unpack_debian_source() {
    local folder=$libraries_dir/src/$1 package=$2 sha256=$3
    local version=${package#*=}
    local dsc=$libraries_dir/sources/${package%%=*}_${version#*:}.dsc
    [ -e "$dsc" ] || fetch_debian_source "$package"
    check_sha256 "$dsc" "$sha256"
    # Unpacked again only when another source is pinned, so that a build of
    # the libraries, whose files would all look new, stays incremental.
    [ "$(cat "$folder.unpacked" 2>/dev/null)" = "$sha256" ] && return 0
    rm -rf "$folder"
    dpkg-source --no-check -x "$dsc" "$folder" >/dev/null
    echo "$sha256" >"$folder.unpacked"
}

# Unpacks the tarball FILE of third_party/ (or ORVANTHE_SDL_TTF_TARBALL, the
# one tarball there) into src/FOLDER, once it has one of the checksums given.
unpack_tarball() {
    local folder=$libraries_dir/src/$1 tarball=${ORVANTHE_SDL_TTF_TARBALL:-$PWD/third_party/$2}
    shift 2
    check_sha256 "$tarball" "$@"
    local sha256
    sha256=$(sha256sum "$tarball" | cut -d' ' -f1)
    [ "$(cat "$folder.unpacked" 2>/dev/null)" = "$sha256" ] && return 0
    rm -rf "$folder"
    mkdir -p "$folder"
    tar -xzf "$tarball" -C "$folder" --strip-components=1
    echo "$sha256" >"$folder.unpacked"
}

unpack_library_sources() {
    mkdir -p "$libraries_dir/sources" "$libraries_dir/src"
    local folder kind source sha256s
    while read -r folder kind source sha256s <&3; do
        # shellcheck disable=SC2086 # a tarball may have several checksums
        case $folder:$kind in
        '#'*:* | :) ;;
        *:debian) unpack_debian_source "$folder" "$source" "$sha256s" ;;
        *:tarball) unpack_tarball "$folder" "$source" $sha256s ;;
        *) fail "cmake/libraries/sources.txt: no kind of source called '$kind'" ;;
        esac
    done 3<cmake/libraries/sources.txt
}

# Builds the libraries with the preset named (web, web-reference or windows)
# into build/libraries/PRESET/prefix; COMPILER, whose version a failure
# names, is the C compiler of the preset's toolchain. They are built afresh
# when what they are built from or how has changed since, and otherwise kept
# as they are, even where the folder is a copy of another checkout's.
build_libraries() {
    local preset=$1 compiler=$2 folder=$libraries_dir/$1
    local recipe
    recipe=$(cat cmake/libraries/* windows/toolchain.cmake | sha256sum | cut -d' ' -f1)
    [ "$(cat "$folder/recipe" 2>/dev/null)" = "$recipe" ] && return 0
    echo "${0##*/}: building the libraries of cmake/libraries ($preset)" >&2
    rm -rf "$folder"
    (cd cmake/libraries && CMAKE_BUILD_PARALLEL_LEVEL=$build_jobs cmake --workflow --preset "$preset") >/dev/null ||
        fail "the libraries ($preset) did not build with $("$compiler" --version | head -n 1)"
    echo "$recipe" >"$folder/recipe"
    rebuilt_libraries+="$preset "
}

# Configures and builds the program with the preset named, which takes the
# libraries of the preset by the same name from their prefix alone; COMPILER,
# whose version a failure names, is the one the preset compiles with. After
# those libraries were built afresh the configure starts afresh too, so that
# nothing an earlier one found stays in its cache; otherwise the build is
# incremental.
build_program() {
    local preset=$1 compiler=$2 fresh=()
    [[ $rebuilt_libraries == *" $preset "* ]] && fresh=(--fresh)
    cmake --preset "$preset" "${fresh[@]}" >/dev/null || fail "the $preset build did not configure"
    cmake --build --preset "$preset" -j "$build_jobs" ||
        fail "the $preset build failed with $("$compiler" --version | head -n 1)"
}
