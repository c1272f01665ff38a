#!/usr/bin/env bash
# The desktop program started by a path with a line break in it, and no
# display: its message is still one line, the break written as \x0A.
#   check-argv0-message.sh PROGRAM
set -euo pipefail
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ostraven-argv0.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
dir="$tmp/two
lines"
mkdir "$dir"
ln -s "$1" "$dir/ostraven"
rc=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$dir/ostraven" 2>&1 >/dev/null) || rc=$?
[ "$rc" -ne 0 ] || { echo "FAIL: it ran without a display"; exit 1; }
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "FAIL: more than one line: $err"; exit 1; }
case $err in
"$tmp/two\\x0Alines/ostraven: "*) echo "one line: $err" ;;
*) echo "FAIL: not the escaped name: $err"; exit 1 ;;
esac
