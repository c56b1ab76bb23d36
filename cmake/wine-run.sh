#!/bin/sh
# Runs a Windows program in a 32-bit Wine prefix of the project's own, creating it on first use.
# WINEPREFIX may be set by the caller; otherwise the prefix lives under build/. Creating a prefix
# (wineboot) is slow, the more so where 32-bit Wine runs under an emulator, so it is done once into
# a template and every other prefix starts as a copy of it.
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/wineprefix}"
template="$here/build/wineprefix-template"
export WINEPREFIX WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="

make_template() {
  [ -f "$template/.ready" ] && return 0
  mkdir -p "$here/build"
  (
    flock 9
    if [ ! -f "$template/.ready" ]; then
      rm -rf "$template"
      WINEPREFIX="$template" DISPLAY= wineboot -i >/dev/null 2>&1
      # No window manager runs: without Managed=N every hidden window costs a 2 s wait.
      WINEPREFIX="$template" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
      # An unhandled crash must end the process, not wait on a dialog.
      WINEPREFIX="$template" wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      WINEPREFIX="$template" wineserver -w
      touch "$template/.ready"
    fi
  ) 9>"$here/build/wineprefix-template.lock"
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
exec wine "$@"
