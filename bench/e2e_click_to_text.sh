#!/usr/bin/env bash
# Click-to-temp.txt time of PdfText.exe with the reader control for a generated N-page document
# (default 500), beside the engine's own command-line time for the same file in the same run.
# Usage: bench/e2e_click_to_text.sh [PAGES] [NATIVE_BUILD_DIR] [WINDOWS_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pages=${1:-500}
native=${2:-$root/build/native}
win=${3:-$root/build/win32}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$root/tests/reader/fixtures/make_fixtures.py" --long "$pages" "$work/doc.pdf"
echo "document: $pages pages, $(stat -c %s "$work/doc.pdf") bytes"

start=$(date +%s%N)
"$native/cli/pdftext" "$work/doc.pdf" "$work/cli.txt"
end=$(date +%s%N)
echo "engine command line (native): $(( (end - start) / 1000000 )) ms ($(stat -c %s "$work/cli.txt") bytes)"

# The runner that matches the build's architecture (an x86_64 build runs under 64-bit Wine).
runner="$root/cmake/wine-run.sh"
grep -q 'x86_64-w64-mingw32' "$win/CMakeCache.txt" 2>/dev/null && runner="$root/cmake/wine64-run.sh"
mkdir -p "$win/tests/reader/bench-work"  # the driver makes only the last folder of its work path
export WINEPREFIX="$win/prefix-reader"
# Register inside the display's session: a Wine server started without a display would be reused
# by the program, which then cannot make its windows.
export runner win work
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$runner" regsvr32 /s "$win/reader/pdfreader.dll"
  "$runner" "$win/tests/reader/e2e_click_bench.exe" "Z:$work/doc.pdf"' 
