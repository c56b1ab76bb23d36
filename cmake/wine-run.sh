#!/bin/sh
# Runs a Windows program in a Wine prefix of the project's own, creating it on first use.
# Called as wine-run.sh: a 32-bit prefix and loader; called as wine64-run.sh: 64-bit ones; called
# as wine-wow64-run.sh: the 32-bit loader in a 64-bit prefix booted by 64-bit Wine (whose own
# processes then start natively even where 32-bit code is emulated; run it through
# scripts/run-i386.sh). With --prefix-only as the only argument it makes the prefix and stops.
# WINEPREFIX may be set by the caller; otherwise the prefix lives under build/. Creating a prefix
# (wineboot) is slow, the more so where 32-bit Wine runs under an emulator, so it is done once
# into a template per architecture and every other prefix starts as a copy of it.
here=$(cd "$(dirname "$0")/.." && pwd)
case "$(basename "$0")" in
  wine64-run.sh)      kind=win64 arch=win64 loader=/usr/lib/wine/wine64 ;;
  wine-wow64-run.sh)  kind=wow64 arch=win64 loader=/usr/lib/wine/wine ;;
  *)                  kind=win32 arch=win32 loader=wine ;;
esac
server=wineserver boot=$loader
[ "$arch" = win64 ] && server=/usr/lib/wine/wineserver64 boot=/usr/lib/wine/wine64
: "${WINEPREFIX:=$here/build/wineprefix-$kind}"
template="$here/build/wineprefix-template-$kind"
# The prefix settings; a prefix records the ones it was made with in .ready and is remade when they change.
settings="$here/cmake/wine-prefix.reg"
ready() { cmp -s "$settings" "$1/.ready"; }
export WINEPREFIX WINEARCH=$arch WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="

make_template() {
  ready "$template" && return 0
  mkdir -p "$here/build"
  (
    flock 9
    if ! ready "$template"; then
      rm -rf "$template"
      # A 64-bit prefix also sets up its 32-bit side by running 32-bit programs; where those run
      # only under an emulator that takes many minutes, and nothing here needs that side.
      no_emu=
      [ "$kind" = win64 ] && no_emu="$here/scripts/run-i386.sh --no-emulation"
      WINEPREFIX="$template" DISPLAY= $no_emu "$boot" wineboot -i >/dev/null 2>&1
      WINEPREFIX="$template" "$server" -w
      # Debian's Wine does not look in its own font folder (fonts-wine); Marlett draws the title
      # bar buttons, which are letters without it.
      ln -sf /usr/share/wine/fonts/marlett.ttf "$template/drive_c/windows/Fonts/"
      WINEPREFIX="$template" "$boot" regedit /S "Z:$(printf '%s' "$settings" | tr / '\\')" >/dev/null 2>&1
      WINEPREFIX="$template" "$server" -w
      cp "$settings" "$template/.ready"
    fi
  ) 9>"$template.lock"
}

if ! ready "$WINEPREFIX"; then
  make_template
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if ! ready "$WINEPREFIX"; then
      rm -rf "$WINEPREFIX"
      cp -a "$template" "$WINEPREFIX"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ "$*" = --prefix-only ] && exit 0
exec "$loader" "$@"
