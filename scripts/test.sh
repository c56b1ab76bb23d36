#!/usr/bin/env bash
# Runs every test: engine (native), a short fuzz run, and the Windows program and control under
# Wine with Xvfb. Installs what is missing first. Exit status is non-zero when anything fails.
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

step "Windows build and tests under Wine"
cmake --preset win32 >/dev/null
cmake --build --preset win32
export WINEPREFIX="$PWD/build/wineprefix"
# GUI tests share one desktop; they carry RESOURCE_LOCK desktop and run one at a time.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  cmake/wine-run.sh wineboot >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1
  ctest --preset win32; rc=$?
  wineserver -k >/dev/null 2>&1 || true
  exit $rc' || status=1

exit $status
