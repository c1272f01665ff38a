#!/usr/bin/env bash
# Makes docs/form.png and docs/solution.png: runs Ostraven under Xvfb, types
# the first worked case with xdotool as an operator would, and captures the
# two windows. Usage: scripts/screenshots.sh [program] [scale]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/release/app/ostraven}
scale=${2:-1}
out=${OUT_DIR:-$here/docs}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool: apt-get install -y xvfb xdotool imagemagick" >&2; exit 1; }
done
mkdir -p "$out"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
QT_SCALE_FACTOR=$scale "$program" &
app=$!

window() {  # waits for a window with this exact name
  for _ in $(seq 50); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.2
  done
  echo "no window named $1" >&2; exit 1
}

form=$(window Ostraven)
sleep 0.5
k() { xdotool key --delay 30 "$@"; }
t() { xdotool type --delay 30 "$1"; }
# 40 N, 90 W; satellite 1 at 101 W read 30000; satellite 2 at 72 W read 34000.
t 40; k Tab; t 0; k Tab Tab; t 90; k Tab; t 0; k Tab Down Tab
t 101; k Tab; t 0; k Tab Down Tab; t 30000; k Tab
t 72; k Tab; t 0; k Tab Down Tab; t 34000
sleep 0.3
import -window "$form" "$out/form.png"
k Return
solution=$(window Solution)
sleep 0.5
import -window "$solution" "$out/solution.png"
k Return
echo "wrote $out/form.png and $out/solution.png"
