#!/usr/bin/env bash
# Runs every test: engine (native), a short fuzz run, and the Windows program, class library and
# reader control under Wine with Xvfb. Installs what is missing first. Exit status is non-zero
# when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

status=0
step() { echo; echo "== $*"; }

step "native build and engine tests"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native || status=1

step "fuzz target, short bounded run"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz || status=1

# The shipped program is 32-bit. Where the kernel runs 32-bit code natively its tests run as
# they are; where it cannot (32-bit Wine then runs under an emulator, minutes per process), the
# same sources are built for x86_64 and tested under 64-bit Wine, and the 32-bit build is compiled.
step "Windows 32-bit build"
cmake --preset win32 >/dev/null
cmake --build --preset win32
test_preset=win32
if ! scripts/run-i386.sh --check; then
  echo "32-bit code runs only under emulation here: Windows tests run on the x86_64 build"
  test_preset=win64
  cmake --preset win64 >/dev/null
  cmake --build --preset win64
fi

step "Windows tests under Wine ($test_preset)"
# Make the Wine prefix template before the tests start, so that no test's time limit includes it.
[ "$test_preset" = win64 ] && runner=cmake/wine64-run.sh || runner=cmake/wine-run.sh
WINEPREFIX="$PWD/build/wineprefix-warmup" "$runner" cmd /c exit >/dev/null 2>&1 || true
# GUI tests share one desktop; they carry RESOURCE_LOCK desktop and run one at a time.
xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset "$test_preset" || status=1

exit $status
