#!/usr/bin/env bash
# Makes the manual's pictures in docs/: the form, the Solution window, the
# window menu, the About window, a message box and the Pointing window.
# Runs Ostraven under Xvfb, types the first worked case with xdotool as an
# operator would, and captures each window, once at scale 1 (NAME.png) and
# once at scale 2 (NAME@2x.png) for dense screens. The clock is pinned, with
# faketime, to 13:00 on 21 June 2026 at the worked example's site (Central
# Daylight Time, UTC-05:00), so that the Pointing window's Sun section and
# declination are the same at every run and agree with the manual's text.
# Usage: scripts/screenshots.sh [program]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/release/app/ostraven}
out=${OUT_DIR:-$here/docs}
for tool in Xvfb xdotool import faketime; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool: apt-get install -y xvfb xdotool imagemagick faketime" >&2; exit 1; }
done
mkdir -p "$out"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
# Under a window manager, as on a desktop: the window menu then offers Move
# and Minimize too. The packaged configuration, never the user's own.
wm=
if command -v openbox >/dev/null; then
  config=$(mktemp -d)
  XDG_CONFIG_HOME=$config openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
trap 'kill $app $wm $xvfb 2>/dev/null || true' EXIT

window() {  # waits for a visible window with this exact name, other than $2
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
      [ "$id" != "${2:-}" ] && { echo "$id"; return; }
    done
    sleep 0.2
  done
  echo "no window named $1" >&2; exit 1
}
k() { xdotool key --delay 30 "$@"; }
t() { xdotool type --delay 30 "$1"; }

shoot() {  # scale suffix
  local scale=$1 suffix=$2
  # The clock stands still at the pinned moment; Qt's timers keep the
  # real monotonic clock.
  TZ=America/Chicago FAKETIME_DONT_FAKE_MONOTONIC=1 QT_SCALE_FACTOR=$scale \
    faketime -f "2026-06-21 13:00:00" "$program" &
  app=$!
  local form solution about box pointing
  form=$(window Ostraven)
  sleep 0.5
  # 40 N, 90 W; satellite 1 at 101 W read 30000; satellite 2 at 72 W read 34000.
  t 40; k Tab; t 0; k Tab Tab; t 90; k Tab; t 0; k Tab Down Tab
  t 101; k Tab; t 0; k Tab Down Tab; t 30000; k Tab
  t 72; k Tab; t 0; k Tab Down Tab; t 34000
  sleep 0.3
  import -window "$form" "$out/form$suffix.png"
  k Return
  solution=$(window Solution)
  sleep 0.5
  import -window "$solution" "$out/solution$suffix.png"
  k Return
  sleep 0.5
  # The focus is back in the latitude's degrees, its text selected: a
  # latitude of 95 degrees, refused when Calculate reads it.
  t 95
  k Return
  box=$(window ostraven "$form")
  sleep 0.5
  import -window "$box" "$out/message$suffix.png"
  k Return
  sleep 0.5
  # The refused box has the focus, its text selected: the latitude again.
  t 40
  # The window menu, opened with a right-click on the form's background,
  # taken from the screen so that the menu over the form is in the picture.
  eval "$(xdotool getwindowgeometry --shell "$form")"
  xdotool mousemove $((X + 6 * scale)) $((Y + 6 * scale)) click 3
  sleep 0.5
  import -screen -window "$form" "$out/window-menu$suffix.png"
  k a
  about=$(window "About Ostraven")
  sleep 0.5
  import -window "$about" "$out/about$suffix.png"
  k Return
  sleep 0.5
  # The Pointing window, from the same menu, checking on a satellite at
  # 87 degrees West.
  xdotool mousemove $((X + 6 * scale)) $((Y + 6 * scale)) click 3
  sleep 0.5
  k p
  pointing=$(window "Pointing and check")
  sleep 0.5
  k Tab; t 87; k Tab; t 0; k Tab Down Return
  sleep 0.5
  import -window "$pointing" "$out/pointing$suffix.png"
  k Escape
  sleep 0.5
  k Escape
  wait "$app" || true
  app=
}

shoot 1 ""
shoot 2 "@2x"
echo "wrote the manual's pictures to $out"
