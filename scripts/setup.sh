#!/usr/bin/env bash
# Installs, from Debian's packages, everything the build, the tests and the demo need: the Linux
# toolchain and libraries, and for the Windows build the mingw-w64 cross compilers (32-bit, the
# deliverable; 64-bit, for running the tests where the machine cannot run 32-bit code) and Wine.
# The Windows build also needs the source of the XML library (scripts/windows-deps.sh fetches it
# with apt-get source), so source lines for the archives already configured are added when none
# are there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libtinyxml2-dev libinih-dev
  libwxgtk3.2-dev libgtk-3-dev xvfb xauth
  dpkg-dev googletest
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 wine32:i386
)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
apt_get() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"; }

need_update=false
# wine32 comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=true
fi
# Source packages from the archives already configured for binaries (deb822 and one-line forms).
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q '^Types:.*\bdeb\b' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" | $SUDO tee "/etc/apt/sources.list.d/kelm-src-$(basename "$f")" >/dev/null
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -q '^deb ' "$f" || continue
    grep '^deb ' "$f" | sed 's/^deb /deb-src /' | $SUDO tee "/etc/apt/sources.list.d/kelm-src-$(basename "$f")" >/dev/null
  done
  need_update=true
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})) || $need_update; then
  apt_get update -qq
fi
if ((${#missing[@]})); then
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
