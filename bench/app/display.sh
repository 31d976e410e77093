#!/usr/bin/env bash
# Usage: bench/app/display.sh [build dir] [runs]
# The figures a user feels, in one run on one X display (Xvfb, drawing OpenGL through Mesa's
# software rasteriser, as a machine without a GPU driver does): CPU idle online and offline
# against the meters' floor and the bare window, then the main view's frame and peak memory
# against the bare window's first frame. Prints the load average before and after.
set -euo pipefail
BUILD=${1:-build/default}
RUNS=${2:-7}
HERE=$(cd "$(dirname "$0")" && pwd)
if [ "${3:-}" != "--inner" ]; then
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$BUILD" "$RUNS" --inner
fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
TK_BENCH_QPA=xcb "$BUILD/bench/app/bench_app" \
  --benchmark_filter='BM_(ApplicationCpu|MeterFloorCpu|BareWindowCpu)' \
  --benchmark_counters_tabular=true
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
QPA=xcb "$HERE/first_frame.sh" "$BUILD" "$RUNS" --inner > "$OUT"
QPA=offscreen "$HERE/first_frame.sh" "$BUILD" 0 --summary "$OUT"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
