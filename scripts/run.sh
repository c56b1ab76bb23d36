#!/usr/bin/env bash
# Installs what is missing, builds the program, the reader control and the command line (only
# those), registers the control in the project's own Wine prefix and runs PdfText.exe on a sample
# document (or on the PDF given as the argument) under code page 950. With a display: the window,
# for you. Without one: under Xvfb, the one-step button is clicked through the window, and the path
# and first lines of temp.txt are printed.
#   scripts/run.sh [FILE.pdf]
#   scripts/run.sh --screenshot OUT.png [FILE.pdf]   under Xvfb: the window after the click, as a PNG
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shot=
if [ "${1:-}" = --screenshot ]; then
  [ -n "${2:-}" ] || { echo "usage: $0 --screenshot OUT.png [FILE.pdf]" >&2; exit 2; }
  shot=$(realpath -m "$2"); shift 2
fi
doc=$(realpath "${1:-samples/sample.pdf}")
step() { echo "== $*"; }

step "installing what is missing (scripts/install-deps.sh)"
bash scripts/install-deps.sh

# The program is 32-bit. Where this kernel runs 32-bit code only under an emulator (minutes per
# process), the same sources built for x86_64 are run instead.
preset=win32 runner=cmake/wine-run.sh
if ! scripts/run-i386.sh --check; then
  echo "note: 32-bit code runs only emulated on this machine; running the x86_64 build"
  preset=win64 runner=cmake/wine64-run.sh
fi

step "building the command line pdftext (build/native)"
cmake --preset native >/dev/null && cmake --build --preset native --target pdftext
step "building PdfText.exe and the reader control (build/$preset)"
cmake --preset $preset >/dev/null && cmake --build --preset $preset --target PdfText pdfreader
build=$root/build/$preset
export WINEPREFIX=$root/build/wineprefix-$preset
# Code page 950 for the Windows programs only: this shell looked for locales before install-deps
# made zh_TW.UTF-8, and glibc does not read the locale archive again, so the shell cannot switch.
cp950=(env LC_ALL=zh_TW.UTF-8)
# The first run also makes the Wine prefix (build/wineprefix-$preset), in about half a minute.

work=$(mktemp -d /tmp/pdftext.XXXXXX)
cp "$doc" "$work/1.pdf"
echo "working folder: $work (1.pdf is $doc)"

if [ -z "$shot" ] && [ -n "${DISPLAY:-}" ] && xset q >/dev/null 2>&1; then
  step "registering the control, then starting the program on your display"
  "${cp950[@]}" "$root/$runner" regsvr32 /s "$build/reader/pdfreader.dll"
  cd "$work" && "${cp950[@]}" "$root/$runner" "$build/app/PdfText.exe" || true
  [ -f "$work/temp.txt" ] && echo "temp.txt: $work/temp.txt"
  exit 0
fi

step "registering the control and running the program under Xvfb: one click on the one-step button"
# Start the program, click the one-step button (its client centre 120,220 inside the window that
# Wine frames itself), wait for temp.txt, optionally grab the window, close it.
# Registration runs inside the display's session too: a Wine server started without a display
# would be reused by the program, which then could not make its windows.
export work shot runner_path="$root/$runner" exe="$build/app/PdfText.exe" dll="$build/reader/pdfreader.dll"
"${cp950[@]}" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$runner_path" regsvr32 /s "$dll"
  cd "$work" && "$runner_path" "$exe" & pid=$!
  for _ in $(seq 120); do win=$(xdotool search --name "^Form1\$" 2>/dev/null | head -n1); [ -n "$win" ] && break; sleep 1; done
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + 4 + 120)) $((Y + 32 + 220)) click 1
  for _ in $(seq 300); do [ -s "$work/temp.txt" ] && break; sleep 1; done
  if [ -n "$shot" ]; then
    sleep 2
    mkdir -p "$(dirname "$shot")"
    xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
  fi
  sleep 1; xdotool key --clearmodifiers alt+F4; wait $pid' || true
out=$work/temp.txt
[ -s "$out" ] || { echo "no temp.txt was written in $work"; exit 1; }
[ -n "$shot" ] && { [ -s "$shot" ] || { echo "no screenshot was written"; exit 1; }; echo "screenshot: $shot"; }
echo "temp.txt: $out"
echo "first lines (Big5, shown as UTF-8):"
iconv -f BIG5 -t UTF-8 "$out" 2>/dev/null | head -n 12 || head -n 12 "$out"
echo "the same document from the command line: build/native/cli/pdftext $doc"
