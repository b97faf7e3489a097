#!/bin/sh
# From a tuning key to the window's new frame: the window (on a private Xvfb) shows the
# workbench's chart after its sweep; each round sends Right (or Left, in turn) with
# xdotool and grabs the window's value row with xwd until it has changed. The figure
# includes xdotool's own start and one grab, so it is an upper bound of the window's
# latency; a display frame at 60 Hz is 16.7 ms.
#
#   bench/workbench_key_to_frame.sh [path/to/smith-tutor] [rounds, default 20]
set -eu

tutor=$(realpath "${1:-build/smith-tutor}")
rounds=${2:-20}
work=$(mktemp -d)
xvfb_pid=""
tutor_pid=""
cleanup() {
    [ -n "$tutor_pid" ] && kill "$tutor_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
cd "$work"
printf V >vq.cfg
cat >bench.toml <<'LESSON'
[[section]]
key = "Q"
title = "Tuning"

[[section.example]]
number = 1
sweep = { part = "a", steps = 4 }
pages = ["Example 1\n"]

[[section.example.part]]
slot = "a"
kind = "inductor"
link = "series"
value = 10.0
step = 5.0
LESSON

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$tutor" --window --scale 1 --explore bench.toml &
tutor_pid=$!
sleep 2
window=$(DISPLAY=$display xdotool search --pid "$tutor_pid" | head -1)
DISPLAY=$display xdotool key --window "$window" F2 space
sleep 1

grab() { DISPLAY=$display xwd -silent -id "$window" | md5sum; }
now_us() { echo $(($(date +%s%N) / 1000)); }

total=0
worst=0
round=0
key=Right
while [ "$round" -lt "$rounds" ]; do
    before=$(grab)
    start=$(now_us)
    DISPLAY=$display xdotool key --window "$window" "$key"
    while [ "$(grab)" = "$before" ]; do :; done
    took=$(($(now_us) - start))
    total=$((total + took))
    [ "$took" -gt "$worst" ] && worst=$took
    round=$((round + 1))
    if [ "$key" = Right ]; then key=Left; else key=Right; fi
    sleep 0.05
done
echo "key to frame in the window: mean $((total / rounds)) us, worst $worst us over $rounds keys"
