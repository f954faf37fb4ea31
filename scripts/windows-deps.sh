#!/usr/bin/env bash
# Builds what the Windows build needs and mingw-w64 lacks, from Debian's own sources, pinned by
# version, into a folder of the build tree (no download from anywhere else):
#   GoogleTest from the source that Debian's googletest package installs in /usr/src/googletest;
#   tinyxml2 from Debian's source package (apt-get source; needs a deb-src line, see setup.sh).
# usage: windows-deps.sh <toolchain file> <install folder>
set -euo pipefail
googletest_version=1.12.1-0.2
tinyxml2_version=9.0.0+dfsg-3.1

toolchain=$(realpath "$1")
prefix=$(realpath -m "$2")
stamp=$prefix/.built-googletest-$googletest_version-tinyxml2-$tinyxml2_version
[ -f "$stamp" ] && exit 0

installed=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)
if [ "$installed" != "$googletest_version" ]; then
  echo "windows-deps: googletest $googletest_version is needed, found '${installed:-none}' (scripts/setup.sh)" >&2
  exit 1
fi

work=$prefix/build
mkdir -p "$work" "$prefix/src"
jobs=${KELM_DEPS_JOBS:-$(nproc)}

cross_build() {  # <source> <build> <cmake options...>
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

echo "windows-deps: GoogleTest $googletest_version"
cross_build /usr/src/googletest "$work/googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

echo "windows-deps: tinyxml2 $tinyxml2_version"
tinyxml2_source=$prefix/src/tinyxml2-${tinyxml2_version%-*}
if [ ! -f "$tinyxml2_source/tinyxml2.cpp" ]; then
  (cd "$prefix/src" && apt-get source -qq "tinyxml2=$tinyxml2_version" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
fi
[ -f "$tinyxml2_source/tinyxml2.cpp" ] || { echo "windows-deps: apt-get source tinyxml2=$tinyxml2_version failed" >&2; exit 1; }
cross_build "$tinyxml2_source" "$work/tinyxml2" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF

touch "$stamp"
