#!/usr/bin/env bash
# Installs what is missing, builds everything, registers the reader control in the project's own
# Wine prefix and runs PdfText.exe on a sample document (or on the PDF given as $1) under code
# page 950. With a display: the window, for you. Without one: under Xvfb, the one-step button is
# clicked through the window, and the path and first lines of temp.txt are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
doc=$(realpath "${1:-samples/sample.pdf}")
bash scripts/install-deps.sh
source scripts/wine-arch.sh

cmake --preset native >/dev/null && cmake --build --preset native --target pdftext
cmake --preset win32 >/dev/null && cmake --build --preset win32
# The program is 32-bit. Where this kernel runs 32-bit code only under an emulator (minutes per
# process), the same sources built for x86_64 are run instead.
preset=win32 runner=cmake/wine-run.sh
if ! native_i386; then
  echo "note: 32-bit code runs only emulated on this machine; running the x86_64 build"
  preset=win64 runner=cmake/wine64-run.sh
  cmake --preset win64 >/dev/null && cmake --build --preset win64
fi
build=$root/build/$preset
export WINEPREFIX=$root/build/wineprefix-$preset LC_ALL=zh_TW.UTF-8
register() { "$root/$runner" regsvr32 /s "$build/reader/pdfreader.dll"; }

if [ -n "${DISPLAY:-}" ] && xset q >/dev/null 2>&1; then
  work=$(mktemp -d /tmp/pdftext.XXXXXX)
  cp "$doc" "$work/1.pdf"
  echo "working folder: $work"
  register
  cd "$work" && "$root/$runner" "$build/app/PdfText.exe" || true
  [ -f "$work/temp.txt" ] && echo "temp.txt: $work/temp.txt"
  exit 0
fi

work=$(mktemp -d /tmp/pdftext.XXXXXX)
cp "$doc" "$work/1.pdf"
# Under Xvfb: start the program, click the one-step button (its client centre 120,220 inside the
# window that Wine frames itself), wait for temp.txt, close the window.
# Registration runs inside the display's session too: a Wine server started without a display
# would be reused by the program, which then could not make its windows.
export work runner_path="$root/$runner" exe="$build/app/PdfText.exe" dll="$build/reader/pdfreader.dll"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$runner_path" regsvr32 /s "$dll"
  cd "$work" && "$runner_path" "$exe" & pid=$!
  for _ in $(seq 120); do win=$(xdotool search --name "^Form1\$" 2>/dev/null | head -n1); [ -n "$win" ] && break; sleep 1; done
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 4 + 120)) $((Y + 32 + 220)) click 1
  for _ in $(seq 300); do [ -s "$work/temp.txt" ] && break; sleep 1; done
  sleep 1; xdotool key --clearmodifiers alt+F4; wait $pid' || true
out=$work/temp.txt
[ -s "$out" ] || { echo "no temp.txt was written in $work"; exit 1; }
echo "temp.txt: $out"
echo "first lines (Big5, shown as UTF-8):"
iconv -f BIG5 -t UTF-8 "$out" 2>/dev/null | head -n 12 || head -n 12 "$out"
