#!/bin/sh
# How much CPU the window host uses while the tutorial waits for a key: at a text page,
# at the delay entry (its cursor blinks) and at the end of a sweep (the chart screen).
# Runs smith-tutor --window on a private Xvfb and reads the process's CPU time from
# /proc over a few seconds for each wait.
#
#   bench/window_wait_cpu.sh [path/to/smith-tutor] [seconds per wait, default 2]
set -eu

tutor=$(realpath "${1:-build/smith-tutor}")
seconds=${2:-2}
work=$(mktemp -d)
xvfb_pid=""
tutor_pid=""
cleanup() {
    [ -n "$tutor_pid" ] && kill "$tutor_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY

cd "$work"
printf V >vq.cfg
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$tutor" --window --scale 2 ${SMITH_BENCH_ARGS:-} 2>"$work/tutor.log" &
tutor_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Calvera Smith Chart Tutorial$')
ticks_per_second=$(getconf CLK_TCK)

# utime + stime of the tutor, in clock ticks (fields 14 and 15 of /proc/PID/stat).
cpu_ticks() {
    sed 's/^.*) //' "/proc/$tutor_pid/stat" | awk '{ print $12 + $13 }'
}

measure() {
    sleep 1  # let the screen settle first
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    awk -v label="$1" -v ticks=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
        'BEGIN { printf "%-34s %5.2f %% of one core\n", label, 100 * ticks / hz / s }'
}

keys() {
    xdotool windowfocus --sync "$window" key --delay 40 "$@"
}

keys space
measure "introduction page (key wait)"
keys space d
measure "delay entry (blinking cursor)"
keys Return r space space
sleep 1  # the sweep at its default pace takes well under a second
measure "chart after the sweep (key wait)"
keys Escape
wait "$tutor_pid" || true
tutor_pid=""
