#!/usr/bin/env bash
# Starts or stops a private PulseAudio daemon for the recorder tests: no configuration files,
# only the native protocol and a null sink that a sine generator plays into, whose monitor is
# offered as an ordinary source, the default input; all state under DIR. (The ready-made sine
# source delivers in 2-second blocks, too coarse to record a second from, and Qt lists no
# monitor sources.)
# With "tk46" after DIR the sink and the source describe themselves as the mixer's CH3/4
# output and streaming input, so that the program takes them for the mixer.
#   pulse-daemon.sh start|stop DIR [tk46]
# A daemon that does not come up fails loudly: the recorder tests must not pass by skipping.
set -euo pipefail
cmd=$1
dir=$2
names=${3:-}
sink_props=""
source_props=""
if [ "$names" = "tk46" ]; then
  sink_props="sink_properties='device.description=\"Ruvaka TK46 CH3/4\"'"
  source_props="source_properties='device.description=\"Ruvaka TK46 Streaming\"'"
fi
export PULSE_RUNTIME_PATH=$dir/run PULSE_STATE_PATH=$dir/state XDG_CONFIG_HOME=$dir/config HOME=$dir/home
mkdir -p -m 700 "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH" "$XDG_CONFIG_HOME" "$HOME"

stop() {
  pulseaudio --kill 2>/dev/null || true
  for _ in $(seq 50); do
    pulseaudio --check 2>/dev/null || return 0
    sleep 0.1
  done
  echo "pulse-daemon: the daemon in $dir does not stop" >&2
  return 1
}

case $cmd in
  start)
    command -v pulseaudio >/dev/null || { echo "pulse-daemon: pulseaudio is not installed (scripts/setup)" >&2; exit 1; }
    stop
    rm -f "$dir/daemon.log"
    # As root the daemon warns that it is meant for ordinary users, and runs.
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
      --log-target=file:"$dir/daemon.log" \
      -L "module-native-protocol-unix auth-anonymous=1" \
      -L "module-null-sink sink_name=null $sink_props" \
      -L "module-sine sink=null frequency=440" \
      -L "module-remap-source master=null.monitor source_name=sine_input $source_props" || true
    for _ in $(seq 100); do
      if pulseaudio --check 2>/dev/null && [ -S "$PULSE_RUNTIME_PATH/native" ] &&
         pactl set-default-source sine_input 2>/dev/null &&
         pactl set-default-sink null 2>/dev/null; then
        echo "pulse-daemon: running in $dir"
        exit 0
      fi
      sleep 0.1
    done
    echo "pulse-daemon: the daemon did not start; its log:" >&2
    cat "$dir/daemon.log" >&2 2>/dev/null || true
    exit 1
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop DIR [tk46]" >&2
    exit 2
    ;;
esac
