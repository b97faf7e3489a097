#!/bin/sh
# How often the tutorial's main thread wakes while it waits for a key, and how much CPU
# the whole process uses meanwhile: at the introduction page, the menu, the delay entry
# (its cursor blinks) and the chart after a sweep, in the window (on a private Xvfb) and
# in the terminal (in a detached tmux session). Reads the main thread's context switches
# and the process's CPU time from /proc over a few seconds for each wait.
#
#   bench/idle_wakeups.sh [path/to/smith-tutor] [seconds per wait, default 5]
set -eu

tutor=$(realpath "${1:-build/smith-tutor}")
seconds=${2:-5}
work=$(mktemp -d)
xvfb_pid=""
tutor_pid=""
tmux_socket="$work/tmux"
cleanup() {
    [ -n "$tutor_pid" ] && kill "$tutor_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    tmux -S "$tmux_socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
cd "$work"
printf V >vq.cfg
ticks_per_second=$(getconf CLK_TCK)

# Voluntary and involuntary context switches of the main thread (its task id is the pid).
switches() {
    awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$tutor_pid/task/$tutor_pid/status"
}
# utime + stime of the whole process, in clock ticks (fields 14 and 15 of /proc/PID/stat).
cpu_ticks() {
    sed 's/^.*) //' "/proc/$tutor_pid/stat" | awk '{ print $12 + $13 }'
}

measure() {
    sleep 1  # let the screen settle first
    switches_before=$(switches)
    ticks_before=$(cpu_ticks)
    sleep "$seconds"
    awk -v label="$1" -v n=$(($(switches) - switches_before)) \
        -v ticks=$(($(cpu_ticks) - ticks_before)) -v hz="$ticks_per_second" -v s="$seconds" \
        'BEGIN { printf "  %-34s %7.1f wake-ups/s %6.2f %% of one core\n", label, n / s,
                 100 * ticks / hz / s }'
}

# Each host: start, a key sender, then the same four waits.
walk() {
    send space
    measure "introduction page (key wait)"
    send space
    measure "menu (key wait)"
    send d
    measure "delay entry (blinking cursor)"
    send Return r space space
    sleep 1  # the sweep at its default pace takes well under a second
    measure "chart after the sweep (key wait)"
    send Escape
}

echo "window:"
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
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$tutor" --window --scale 1 2>"$work/window.log" &
tutor_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Calvera Smith Chart Tutorial$')
send() {
    xdotool windowfocus --sync "$window" key --delay 40 "$@"
}
sleep 1
walk
# The window stays open on the end screen until a key closes it.
sleep 0.5
xdotool key --window "$window" space 2>/dev/null || true
timeout 5 tail --pid="$tutor_pid" -f /dev/null || kill "$tutor_pid"
tutor_pid=""

echo "terminal (tmux, 100x30):"
tmux -S "$tmux_socket" new-session -d -x 100 -y 30 "$tutor --terminal --mute"
tutor_pid=$(tmux -S "$tmux_socket" list-panes -F '#{pane_pid}')
send() {
    for key in "$@"; do
        tmux -S "$tmux_socket" send-keys "$key"
        sleep 0.05
    done
}
sleep 1
walk
timeout 5 tail --pid="$tutor_pid" -f /dev/null || true
tutor_pid=""
