#!/bin/sh
# Runs a command that starts 32-bit x86 programs (32-bit Wine), wherever this kernel can run them.
#   run-i386.sh CMD [ARG...]   runs CMD; where 32-bit code runs only emulated, inside a user
#                              namespace whose own binary-format table hands 32-bit programs to
#                              qemu-i386. The machine's own table is never touched, so other jobs
#                              see no change.
#   run-i386.sh --check        exit 0 if this kernel runs 32-bit x86 code itself, 1 if not.
#   run-i386.sh --no-emulation CMD [ARG...]
#                              runs CMD where 32-bit programs run only natively: under an
#                              emulator they fail at once instead of taking minutes each.
# Under emulation every process start costs about a minute of CPU: keep their number small.
set -eu
loader=/usr/lib/wine/wine   # Wine's 32-bit loader, a 32-bit program
emulator=/usr/bin/qemu-i386-static
# What install-deps used to register machine-wide: i386 ELF executables, emulator opened once
# at registration (F), so it is found from any mount namespace and chroot.
entry=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$emulator"':F'

# Runs "$@" in a namespace with an empty binfmt_misc table of its own, or with the emulator
# registered in it when $1 is "emulated".
in_namespace() {
  mode=$1; shift
  # shellcheck disable=SC2016
  unshare -U -r -m --propagation private sh -c '
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 125
    if [ "$0" = emulated ]; then printf "%s" "$1" > /proc/sys/fs/binfmt_misc/register || exit 125; fi
    shift
    exec "$@"' "$mode" "$entry" "$@"
}

# Native: the loader runs in a namespace where no emulator can take it. Needs a kernel that
# lets a user namespace mount binfmt_misc (Linux 6.7 and later); on older kernels the machine's
# table is the only one, so the question is asked there only when it holds no i386 entry.
native() {
  if in_namespace empty true 2>/dev/null; then
    in_namespace empty "$loader" --version >/dev/null 2>&1
  else
    ! grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386 && "$loader" --version >/dev/null 2>&1
  fi
}

case "${1:-}" in
  --check) if native; then exit 0; else exit 1; fi ;;
  --no-emulation)
    shift
    if native || ! in_namespace empty true 2>/dev/null; then exec "$@"; fi
    in_namespace empty "$@" ;;
  ""|-h|--help) sed -n '2,11s/^# \{0,1\}//p' "$0"; [ -n "${1:-}" ]; exit ;;
esac
if native; then exec "$@"; fi
[ -x "$emulator" ] || { echo "run-i386.sh: 32-bit code needs $emulator here (scripts/install-deps.sh)" >&2; exit 1; }
if ! in_namespace empty true 2>/dev/null; then
  # No table of our own on this kernel: only an emulator already registered machine-wide can help.
  grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386 && exec "$@"
  echo "run-i386.sh: this kernel runs 32-bit code only emulated and gives no binfmt_misc table to a user namespace" >&2
  exit 1
fi
in_namespace emulated "$@"
