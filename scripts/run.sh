#!/usr/bin/env bash
# Starts Ostraven. Without a display it says how to run it instead of
# letting the toolkit fail with a screenful of warnings.
set -euo pipefail
program=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Ostraven is built: $program" >&2
  echo "No display was found. Run it from a desktop session, or under a virtual X server:" >&2
  echo "  xvfb-run -a $program" >&2
  # The build succeeded; only the start is left to the operator.
  exit 0
fi
exec "$program"
