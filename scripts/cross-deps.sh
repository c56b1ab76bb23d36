#!/usr/bin/env bash
# Builds the image codecs the engine links (OpenJPEG, libjpeg-turbo) and the font reader the
# drawing side links (FreeType) as static libraries for a mingw-w64 target, from Debian's source
# packages: Debian ships no mingw builds of them.
#
#   scripts/cross-deps.sh TOOLCHAIN_FILE PREFIX [WORK_DIR]
#
# Installs include/ and lib/ into PREFIX, and does nothing when PREFIX already holds the same
# versions. The sources come through a private apt configuration (its own source list, state and
# cache under WORK_DIR): the machine's apt setup and lists are never touched. apt-get checks
# every downloaded file against the hashes of the signed Release file of the machine's own Debian
# mirror (with the archive keyring), and refuses what it cannot verify.
set -euo pipefail

TOOLCHAIN=${1:?toolchain file}
PREFIX=${2:?install prefix}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${3:-$ROOT/build/cross-deps}
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
# The same versions as the native build's -dev packages, so both builds decode alike.
SOURCES=(openjpeg2:libopenjp2-7 libjpeg-turbo:libjpeg62-turbo freetype:libfreetype6)

mkdir -p "$WORK" "$PREFIX"
exec 9>"$WORK/.lock"
flock 9  # the win32 and win64 configures share the downloaded sources

APT_DIR=$WORK/apt
mkdir -p "$APT_DIR/parts" "$APT_DIR/state/lists/partial" "$APT_DIR/cache/archives/partial"
APT=(apt-get -q
     -o Dir::Etc::SourceList="$APT_DIR/sources.list"
     -o Dir::Etc::SourceParts="$APT_DIR/parts"
     -o Dir::State="$APT_DIR/state"
     -o Dir::State::status=/var/lib/dpkg/status
     -o Dir::Cache="$APT_DIR/cache"
     -o Acquire::AllowInsecureRepositories=false
     -o APT::Sandbox::User=root)

# Which version of each source package: the one the installed native package was built from,
# else whatever the mirror has.
version_of() {
  dpkg-query -W -f='${source:Version}\n' "$1" 2>/dev/null | head -n 1 || true
}
want=()
for pair in "${SOURCES[@]}"; do
  src=${pair%%:*} bin=${pair#*:}
  v=$(version_of "$bin")
  want+=("$src${v:+=$v}")
done
stamp="$(basename "$TOOLCHAIN") ${want[*]}"
if [ -f "$PREFIX/.built" ] && [ "$(cat "$PREFIX/.built")" = "$stamp" ]; then
  exit 0
fi
start=$(date +%s)

# deb-src entries for the mirrors and suites the machine's own deb entries name.
mirror_list() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: URIs, Suites, Components and Signed-By as they are, deb-src instead of deb.
    sed -e '/^[[:space:]]*#/d' -e 's/^Types:.*/Types: deb-src/' "$f"
    echo
  done
}
mirror_list > "$APT_DIR/sources.new"
# One-line entries: bind them to the archive keyring unless they name a key already.
sed -i -E '/^deb-src /{/signed-by=/!s#^deb-src (\[[^]]*\] )?#deb-src [signed-by='"$KEYRING"'] #}' "$APT_DIR/sources.new"
grep -v '^deb-src' "$APT_DIR/sources.new" > "$APT_DIR/parts/machine.sources" || true
grep '^deb-src' "$APT_DIR/sources.new" > "$APT_DIR/sources.list" || true
rm -f "$APT_DIR/sources.new"
[ -s "$APT_DIR/parts/machine.sources" ] || [ -s "$APT_DIR/sources.list" ] || {
  echo "cross-deps: the machine names no Debian mirror to take sources from" >&2; exit 1; }

SRC_DIR=$WORK/src
mkdir -p "$SRC_DIR"
missing=()
for w in "${want[@]}"; do
  ls -d "$SRC_DIR/${w%%=*}"-*/ >/dev/null 2>&1 || missing+=("$w")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-deps: fetching ${missing[*]} (private apt state in $APT_DIR)"
  "${APT[@]}" update >/dev/null
  # apt-get source checks each file's size and hashes against the signed index before unpacking.
  (cd "$SRC_DIR" && "${APT[@]}" source --only-source "${missing[@]}")
fi

src_of() {
  local d
  d=$(ls -d "$SRC_DIR/$1"-*/ 2>/dev/null | head -n 1)
  [ -n "$d" ] || { echo "cross-deps: no unpacked source for $1" >&2; exit 1; }
  echo "${d%/}"
}

BUILD=$WORK/build-$(basename "$TOOLCHAIN" .cmake)
rm -rf "$BUILD"
mkdir -p "$BUILD"
JOBS=${CROSS_DEPS_JOBS:-2}
CMAKE_COMMON=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

# OpenJPEG: the library only (no codec tools, tests or documents).
cmake -S "$(src_of openjpeg2)" -B "$BUILD/openjpeg" "${CMAKE_COMMON[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF \
  -DBUILD_DOC=OFF -DBUILD_JPIP=OFF -DBUILD_JPWL=OFF -DBUILD_MJ2=OFF >"$BUILD/openjpeg.log"
cmake --build "$BUILD/openjpeg" -j "$JOBS" --target openjp2 >>"$BUILD/openjpeg.log"
cmake --install "$BUILD/openjpeg" >>"$BUILD/openjpeg.log"

# libjpeg-turbo: the static libjpeg (62 interface) only. Its tools are part of "all", so the one
# library target is built and installed by hand. No SIMD: that would need the nasm assembler.
JT=$(src_of libjpeg-turbo)
cmake -S "$JT" -B "$BUILD/jpeg" "${CMAKE_COMMON[@]}" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >"$BUILD/jpeg.log"
cmake --build "$BUILD/jpeg" -j "$JOBS" --target jpeg-static >>"$BUILD/jpeg.log"
mkdir -p "$PREFIX/include" "$PREFIX/lib"
cp "$BUILD/jpeg/libjpeg.a" "$PREFIX/lib/libjpeg.a"
cp "$BUILD/jpeg/jconfig.h" "$JT/jpeglib.h" "$JT/jmorecfg.h" "$JT/jerror.h" "$PREFIX/include/"

# FreeType: the static library with none of its optional dependencies (compressed fonts, PNG
# colour glyphs, shaping, WOFF2): embedded PDF font programs need none of them. Without a system
# zlib it would compile its own copy into the gzip module, whose symbols clash with the zlib the
# engine links: the option is turned off in the options header the configure step writes.
cmake -S "$(src_of freetype)" -B "$BUILD/freetype" "${CMAKE_COMMON[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$BUILD/freetype.log"
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|' \
  "$BUILD/freetype/include/freetype/config/ftoption.h"
cmake --build "$BUILD/freetype" -j "$JOBS" --target freetype >>"$BUILD/freetype.log"
cmake --install "$BUILD/freetype" >>"$BUILD/freetype.log"

echo "$stamp" > "$PREFIX/.built"
echo "cross-deps: ${want[*]} built for $(basename "$TOOLCHAIN" .cmake) into $PREFIX in $(( $(date +%s) - start )) s"
