#!/usr/bin/env bash
# Usage: [QPA=offscreen] bench/app/first_frame.sh [build dir] [runs]
# Runs the floor (a bare window of the same size) and the application alternately, each in
# fresh user folders, and prints the median time from launch to the floor's first frame and to
# the frame that shows the application's main view, the median peak memory at that frame, and
# the application's figures as multiples of the floor's. On an X display of its own (Xvfb, which
# draws OpenGL through Mesa's software rasteriser) unless QPA=offscreen, or with --inner on the
# display already in DISPLAY.
set -euo pipefail
BUILD=${1:-build/default}
RUNS=${2:-7}
QPA=${QPA:-xcb}
BIN=$BUILD/bench/app
# Medians of the lines the inner runs printed, given in a file.
summary() {
  python3 - "$1" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    m = re.match(r"(\w+) first_frame_ms=([\d.]+) peak_rss_kib=(\d+)", line)
    if m:
        rows.setdefault(m[1], []).append((float(m[2]), int(m[3])))
med = {k: (statistics.median(t for t, _ in v), statistics.median(r for _, r in v)) for k, v in rows.items()}
for k in ("floor", "app"):
    times = sorted(t for t, _ in rows[k])
    print(f"{k:5}  runs={len(rows[k])}  first frame {med[k][0]:7.1f} ms (spread {times[0]:.0f}-{times[-1]:.0f})"
          f"  peak RSS {med[k][1]/1024:6.1f} MiB")
print(f"ratio  first frame x{med['app'][0]/med['floor'][0]:.2f}  peak RSS x{med['app'][1]/med['floor'][1]:.2f}")
PY
}
if [ "${3:-}" = "--summary" ]; then
  summary "$4"
  exit 0
fi
if [ "${3:-}" != "--inner" ]; then
  OUT=$(mktemp)
  trap 'rm -f "$OUT"' EXIT
  if [ "$QPA" = xcb ]; then
    xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$BUILD" "$RUNS" --inner > "$OUT"
  else
    "$0" "$BUILD" "$RUNS" --inner > "$OUT"
  fi
  summary "$OUT"
  exit 0
fi
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
one() {
  rm -rf "${HOME_DIR:?}"/*
  # Closing right after the first frame must not wait for the quit question.
  mkdir -p "$HOME_DIR/config/Ruvaka"
  printf '[General]\nskipCloseConfirmOnOffline=true\n' > "$HOME_DIR/config/Ruvaka/bench_app_first_frame.conf"
  XDG_DATA_HOME=$HOME_DIR/data XDG_CONFIG_HOME=$HOME_DIR/config QT_QPA_PLATFORM=$QPA \
    TK_BENCH_T0_NS=$(date +%s%N) "$1" 2>/dev/null | grep first_frame_ms || true
}
for _ in $(seq "$RUNS"); do
  one "$BIN/bench_floor_first_frame"
  one "$BIN/bench_app_first_frame"
done
