#!/usr/bin/env bash
# Runs the whole "A" tour headless on every adapter and keeps what each run wrote
# (trace.jsonl and every snapshot), so two builds can be compared byte for byte:
#
#   tools/whole-run-traces.sh build/smith-tutor OUT_DIR     # record
#   diff -r BEFORE_DIR AFTER_DIR && echo identical          # compare
#
# A refactoring that must not change behaviour leaves the two folders identical.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 SMITH_TUTOR OUT_DIR" >&2
    exit 2
fi
tutor=$(realpath "$1")
out=$2
mkdir -p "$out"
out=$(realpath "$out")

# Every wait of the tour answered with a blank: the credit screen, the introduction,
# "A", then 75 waits of the six sections, then Escape at the menu.
keys="  A$(printf '%75s' '')"'{Esc}'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for card in cga:C ega:E vga:V hercules:H none:V; do
    adapter=${card%%:*}
    letter=${card##*:}
    run="$work/$adapter"
    mkdir -p "$run"
    printf '%s' "$letter" > "$run/vq.cfg"
    status=0
    (cd "$run" && "$tutor" --headless --adapter "$adapter" --keys "$keys" --out "$out/$adapter" \
        > "$out/$adapter.stdout" 2> "$out/$adapter.stderr") || status=$?
    echo "$status" > "$out/$adapter.exit"
done
echo "recorded in $out"
