# Sourced: native_i386 tells whether this kernel runs 32-bit x86 programs itself (Wine's 32-bit
# loader is one), rather than through an emulator registered with binfmt_misc.
native_i386() {
  local entry=/proc/sys/fs/binfmt_misc/qemu-i386 ok=1
  if [ -e "$entry" ] && grep -q '^enabled' "$entry"; then
    echo 0 > "$entry" 2>/dev/null || return 1
    /usr/lib/wine/wine --version >/dev/null 2>&1 && ok=0
    echo 1 > "$entry"
    return $ok
  fi
  /usr/lib/wine/wine --version >/dev/null 2>&1
}
