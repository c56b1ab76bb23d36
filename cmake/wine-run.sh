#!/bin/sh
# Runs a Windows program in a Wine prefix of the project's own, creating it on first use.
# Called as wine-run.sh: a 32-bit prefix and loader; called as wine64-run.sh: 64-bit ones.
# WINEPREFIX may be set by the caller; otherwise the prefix lives under build/. Creating a prefix
# (wineboot) is slow, the more so where 32-bit Wine runs under an emulator, so it is done once
# into a template per architecture and every other prefix starts as a copy of it.
here=$(cd "$(dirname "$0")/.." && pwd)
case "$(basename "$0")" in
  wine64-run.sh) arch=win64; loader=/usr/lib/wine/wine64; server=/usr/lib/wine/wineserver64 ;;
  *)             arch=win32; loader=wine;                 server=wineserver ;;
esac
: "${WINEPREFIX:=$here/build/wineprefix-$arch}"
template="$here/build/wineprefix-template-$arch"
export WINEPREFIX WINEARCH=$arch WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="

make_template() {
  [ -f "$template/.ready" ] && return 0
  mkdir -p "$here/build"
  (
    flock 9
    if [ ! -f "$template/.ready" ]; then
      rm -rf "$template"
      # A 64-bit prefix also sets up its 32-bit side by running 32-bit programs; where those run
      # only under an emulator that takes many minutes, and the tests never use that side.
      emu=/proc/sys/fs/binfmt_misc/qemu-i386 restore=
      if [ "$arch" = win64 ] && [ -w "$emu" ] && grep -q '^enabled' "$emu"; then
        echo 0 > "$emu" && restore=1
      fi
      WINEPREFIX="$template" DISPLAY= "$loader" wineboot -i >/dev/null 2>&1
      WINEPREFIX="$template" "$server" -w
      [ -n "$restore" ] && echo 1 > "$emu"
      # No window manager runs: without Managed=N every hidden window costs a 2 s wait.
      WINEPREFIX="$template" "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
      # An unhandled crash must end the process, not wait on a dialog.
      WINEPREFIX="$template" "$loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      WINEPREFIX="$template" "$server" -w
      touch "$template/.ready"
    fi
  ) 9>"$template.lock"
}

if [ ! -f "$WINEPREFIX/.ready" ]; then
  make_template
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
      rm -rf "$WINEPREFIX"
      cp -a "$template" "$WINEPREFIX"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$loader" "$@"
