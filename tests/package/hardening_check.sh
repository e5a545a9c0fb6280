#!/usr/bin/env bash
# Checks programs for the hardening that every build gives them, the way checksec reads an ELF
# file: position-independent (PIE), full RELRO (a GNU_RELRO segment and BIND_NOW), a stack
# protector (__stack_chk_fail imported) and _FORTIFY_SOURCE (some checked __*_chk function
# imported). Prints one line per missing feature; exit status 1 when any is missing.
#   hardening_check.sh [--no-fortify] PROGRAM...
# --no-fortify: a sanitizer build, which leaves _FORTIFY_SOURCE out.
set -uo pipefail
fortify=1
if [ "${1:-}" = "--no-fortify" ]; then
  fortify=0
  shift
fi
missing=0
lacks() {
  echo "FAILED: $1 lacks $2"
  missing=1
}
for program in "$@"; do
  name=$(basename "$program")
  header=$(readelf -h -W "$program") || { lacks "$name" "an ELF header"; continue; }
  dynamic=$(readelf -d -W "$program")
  segments=$(readelf -l -W "$program")
  symbols=$(readelf --dyn-syms -W "$program")
  grep -Eq 'Type: +DYN' <<<"$header" && grep -Eq '\(FLAGS_1\).*PIE' <<<"$dynamic" || lacks "$name" "PIE"
  grep -q 'GNU_RELRO' <<<"$segments" || lacks "$name" "RELRO (no GNU_RELRO segment)"
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || lacks "$name" "BIND_NOW (RELRO is only partial)"
  grep -q '__stack_chk_fail' <<<"$symbols" || lacks "$name" "a stack protector"
  if [ "$fortify" = 1 ]; then
    grep -Eq ' __[a-z0-9_]+_chk(@|$)' <<<"$symbols" || lacks "$name" "_FORTIFY_SOURCE (no __*_chk function)"
  fi
done
exit "$missing"
