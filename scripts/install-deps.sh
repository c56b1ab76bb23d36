#!/usr/bin/env bash
# Installs every Debian package the project needs (build, Wine run, tests, benchmarks, fixtures).
# Safe to run again: it only installs what is missing.
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
PKGS=(
  # native and Windows cross toolchains
  cmake ninja-build g++ clang libclang-rt-14-dev googletest zlib1g-dev
  # the engine's image codecs (JPEG 2000, JPEG); the Windows builds make their own from Debian's
  # sources (scripts/cross-deps.sh: apt-get source with a private apt state, dpkg-dev unpacks)
  libopenjp2-7-dev libjpeg62-turbo-dev dpkg-dev debian-archive-keyring
  # the font reader's package: the Windows builds are made from its source, and the installer
  # carries its copyright file
  libfreetype6
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  # the Windows installer (makensis)
  nsis
  # Wine and a headless display
  wine wine32:i386 wine64 xvfb xauth x11-apps imagemagick xdotool locales fonts-arphic-uming fonts-arphic-ukai
  # 32-bit Wine where the kernel runs no 32-bit code: scripts/run-i386.sh hands it to the emulator
  qemu-user-static
  # faces the reader's view asks for (Arial, Times New Roman, Courier New: cmake/wine-run.sh maps
  # them onto these metric-compatible ones) and Marlett, which draws Wine's window title buttons
  fonts-liberation2 fonts-wine
  # engine data (only cMap/ of poppler-data is used) and the glyph list
  poppler-data aglfn fonts-urw-base35
  # peers for comparison and fixture generation
  poppler-utils mupdf-tools qpdf ghostscript groff-base libreoffice-writer-nogui python3
  # the generated slide decks (tests/gen/slides_sources.py)
  libreoffice-impress-nogui
  # encoders of the image codec fixtures (tests/pdf/fixtures/codecs/make_codec_fixtures.sh)
  libopenjp2-tools libjpeg-turbo-progs
  # ReportLab: generated CJK tables drawn with non-embedded CID fonts, and bar charts (whose
  # module needs the renderer package)
  python3-reportlab python3-renderpm
  # fontTools: the small embedded fonts of the reader's fixtures (tests/reader/fixtures/make_fixtures.py)
  python3-fonttools
  # the drawing comparison (bench/render_compare.py): block averages, and pages' content and resources
  python3-numpy python3-pikepdf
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
  echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Code page 950 under Wine comes from this locale. locale-gen rebuilds the whole locale archive
# from /etc/locale.gen (the locales package runs it when it is installed or upgraded), so the
# locale is listed there rather than made on the side.
grep -qx 'zh_TW.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'zh_TW.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
if ! locale -a 2>/dev/null | grep -qi '^zh_TW.utf8$'; then
  $SUDO locale-gen
  locale -a | grep -qi '^zh_TW.utf8$' || { echo "install-deps: the zh_TW.UTF-8 locale could not be made" >&2; exit 1; }
fi
