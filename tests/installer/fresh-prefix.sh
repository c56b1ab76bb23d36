#!/bin/sh
# Gives the installer's tests a fresh Wine prefix: the last run's is stopped and removed and a new
# one made through the tree's Wine runner. Nothing the tests or the installed program write may land
# outside the build tree: Wine links the profile's Documents, Desktop and the like to the Unix home
# (they become plain folders inside the prefix), and turns Start-menu shortcuts into menu entries
# and icons in the Unix home (the prefix settings switch that off; CTest also points HOME and XDG_* into the tree).
# fresh-prefix.sh PREFIX RUNNER
set -eu
prefix=$1 runner=$2
WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
rm -rf "$prefix" "$prefix.lock"
mkdir -p "$HOME"
WINEPREFIX=$prefix "$runner" --prefix-only
for link in "$prefix"/drive_c/users/*/*; do
  if [ -L "$link" ]; then
    rm "$link"
    mkdir "$link"
  fi
done
ls -d "$prefix"/drive_c/users/*/Documents
