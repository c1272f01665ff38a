#!/usr/bin/env bash
# Runs the start-up benchmark on a private Xvfb with openbox, as a desktop
# user meets the program.
# Usage: bench/run-startup-bench.sh [build dir] [rounds] [program to time instead]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
rounds=${2:-41}
exec "$here/tests/x11/run-under-x.sh" --wm openbox -- \
  "$build/bench/ostraven_startup_bench" "$rounds" ${3:+"$3"}
