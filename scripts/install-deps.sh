#!/usr/bin/env bash
# Installs every Debian package the project needs (build, Wine run, tests, benchmarks, fixtures).
# Safe to run again: it only installs what is missing.
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
PKGS=(
  # native and Windows cross toolchains
  cmake ninja-build g++ clang libclang-rt-14-dev googletest zlib1g-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  # Wine and a headless display
  wine wine32:i386 wine64 qemu-user-static xvfb xauth x11-apps imagemagick xdotool locales fonts-arphic-uming fonts-arphic-ukai
  # engine data (only cMap/ of poppler-data is used) and the glyph list
  poppler-data aglfn fonts-urw-base35
  # peers for comparison and fixture generation
  poppler-utils mupdf-tools qpdf ghostscript libreoffice-writer-nogui python3
  # peak memory in the benchmark (/usr/bin/time -v)
  time
)
missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  NEED_UPDATE=1
fi
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qi '^zh_TW.utf8$'; then
  $SUDO localedef -i zh_TW -f UTF-8 zh_TW.UTF-8 || true
fi

# Some kernels (micro-VMs) cannot run 32-bit x86 programs, and Wine's loader is one. There the
# emulator takes them, through the kernel's binary-format table.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1 && [ -x /usr/bin/qemu-i386-static ]; then
  bf=/proc/sys/fs/binfmt_misc
  [ -e $bf/register ] || $SUDO mount -t binfmt_misc binfmt_misc $bf || true
  if [ -e $bf/register ] && [ ! -e $bf/qemu-i386 ]; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
      $SUDO tee $bf/register >/dev/null || true
  fi
fi
