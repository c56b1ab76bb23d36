#!/usr/bin/env bash
# The shipped 32-bit program end to end, wherever 32-bit x86 code runs (natively, or under the
# emulator through scripts/run-i386.sh): builds the i686 PdfText.exe and pdfreader.dll, registers
# the control in a Wine prefix of its own, starts the program under Xvfb with code page 950 in a
# working folder holding 1.pdf, clicks the one-step button once, compares temp.txt (Big5) with
# the engine's command-line text for the same document and closes the window (exit 0); then
# unregisters the control and checks the start-up error box. Prints each step with its time.
# Usage: scripts/check-i686.sh [DOCUMENT.pdf]      (default samples/sample.pdf)
# Under emulation each Wine process start costs about a minute of CPU: the Windows side is one
# session (one namespace, one display, one wineserver) with four 32-bit process starts.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" != --session ]; then
  doc=$(realpath "${1:-samples/sample.pdf}")
  [ -f "$doc" ] || { echo "no such document: $doc" >&2; exit 2; }
  export CHECK_T0=${CHECK_T0:-$(date +%s)} CHECK_LAST=$(date +%s)
fi
# Prints "[total] step (time of the step)" when a step ends.
step_done() {
  local now; now=$(date +%s)
  printf '[%4ds] %-52s %5ds\n' $((now - CHECK_T0)) "$1" $((now - CHECK_LAST))
  CHECK_LAST=$now
}
fail() { echo "FAILED: $*${work:+ (working folder and Wine log kept in $work)}" >&2; exit 1; }

if [ "${1:-}" != --session ]; then
  bash scripts/install-deps.sh >/dev/null
  step_done "install-deps (what is missing)"
  cmake --preset native >/dev/null && cmake --build --preset native -j2 --target pdftext >/dev/null
  cmake --preset win32 >/dev/null && cmake --build --preset win32 -j2 --target PdfText pdfreader >/dev/null
  step_done "build: native pdftext, i686 PdfText.exe and pdfreader.dll"
  work=$(mktemp -d /tmp/check-i686.XXXXXX)
  cp "$doc" "$work/1.pdf"
  build/native/cli/pdftext "$doc" "$work/engine.txt"
  step_done "engine text of $(basename "$doc") (command line)"
  # The prefix is 64-bit, booted by native 64-bit Wine, with its 32-bit side set up once (the
  # one part that runs emulated); kept under build/. A 32-bit prefix would start every Wine
  # service under the emulator too, in each session.
  export WINEPREFIX=$root/build/wineprefix-i686
  # Made once and remade only when the prefix settings change: the runner decides.
  scripts/run-i386.sh cmake/wine-wow64-run.sh --prefix-only
  [ -f "$WINEPREFIX/.ready" ] || fail "could not make the Wine prefix $WINEPREFIX"
  step_done "Wine prefix (64-bit with its 32-bit side, kept in build/)"
  scripts/run-i386.sh --check && how=natively || how="under the emulator"
  echo "32-bit code runs $how here"
  export work
  scripts/run-i386.sh xvfb-run -a -s "-screen 0 1024x768x24" "$0" --session
  rm -rf "$work"
  echo "all steps passed in $(( $(date +%s) - CHECK_T0 )) s"
  exit 0
fi

# --- inside the namespace and the display ---
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=zh_TW.UTF-8
wine32=/usr/lib/wine/wine server=/usr/lib/wine/wineserver64
# By its path: a bare "regsvr32" would be one more emulated process start (through start.exe).
regsvr32=$WINEPREFIX/drive_c/windows/syswow64/regsvr32.exe
exe=$root/build/win32/app/PdfText.exe dll=$root/build/win32/reader/pdfreader.dll
trap '"$server" -k 2>/dev/null || true' EXIT
# Wine's own helpers (services, desktop) are 64-bit and start natively; their output goes to a
# file so that nothing waits on a pipe they hold.
log=$work/wine.log
"$server" -p
/usr/lib/wine/wine64 wineboot </dev/null >>"$log" 2>&1
step_done "Wine session: server, services and desktop (64-bit)"

"$wine32" "$regsvr32" /s "$dll" </dev/null >>"$log" 2>&1 || fail "registering $dll failed"
step_done "register the i686 control (32-bit regsvr32)"

# Waits up to $2 seconds for a top-level window named exactly $1; prints its id.
wait_window() {
  local w
  for _ in $(seq "$2"); do
    w=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 1
  done
  return 1
}

(cd "$work" && exec "$wine32" "$exe" </dev/null >>"$log" 2>&1) & pid=$!
win=$(wait_window Form1 1800) || fail "the program's window did not appear"
sleep 2
step_done "start PdfText.exe until its window shows"

# The one-step button's centre is at 120,220 in the form's client area, inside the frame that
# Wine draws itself (no window manager).
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 4 + 120)) $((Y + 32 + 220)) click 1
for _ in $(seq 600); do [ -s "$work/temp.txt" ] && break; sleep 1; done
[ -s "$work/temp.txt" ] || fail "no temp.txt after the click"
step_done "one click on the one-step button until temp.txt"

# The text must be the engine's, as it comes through code page 950 (characters Big5 lacks become
# '?'); lines end in CR LF; blanks at line ends and empty lines are not compared.
python3 - "$work/temp.txt" "$work/engine.txt" <<'EOF' || fail "temp.txt differs from the engine's text"
import sys
written = open(sys.argv[1], 'rb').read()
engine = open(sys.argv[2], encoding='utf-8').read()
lines = lambda t: [l.strip(' \t') for l in t.replace('\r', '\n').split('\n') if l.strip(' \t')]
got = lines(written.decode('cp950', errors='replace'))
want = lines(engine.encode('cp950', errors='replace').decode('cp950'))
if written.count(b'\n') != written.count(b'\r\n'):
    sys.exit('temp.txt: lines do not all end in CR LF')
if got != want:
    for i, (g, w) in enumerate(zip(got + [''] * len(want), want + [''] * len(got))):
        if g != w:
            sys.exit(f'line {i + 1}: temp.txt {g!r}, engine {w!r}')
print(f'temp.txt: {len(written)} bytes of Big5, {len(got)} lines, the same text as the engine')
EOF
step_done "compare temp.txt with the engine's text"

xdotool key --clearmodifiers alt+F4
rc=0; wait $pid || rc=$?
[ "$rc" = 0 ] || fail "PdfText.exe ended with exit code $rc"
step_done "close the window (exit 0)"

"$wine32" "$regsvr32" /u /s "$dll" </dev/null >>"$log" 2>&1 || fail "unregistering the control failed"
step_done "unregister the control"

rm -f "$work/temp.txt"
(cd "$work" && exec "$wine32" "$exe" </dev/null >>"$log" 2>&1) & pid=$!
box=$(wait_window Pdftext 1800) || fail "no error box when the control is not registered"
sleep 2
[ -z "$(xdotool search --name '^Form1$' 2>/dev/null)" ] || fail "the form showed although the control is missing"
step_done "start without the control until the error box shows"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
rc=0; wait $pid || rc=$?
[ "$rc" = 0 ] || fail "PdfText.exe ended with exit code $rc after the error box"
step_done "dismiss the box (exit 0)"
