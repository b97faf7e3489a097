#!/usr/bin/env bash
# Runs the whole "A" tour headless on every adapter, and every lesson file of examples/
# with tuning keys, and keeps what each run wrote (trace.jsonl and every snapshot), so
# two builds can be compared byte for byte:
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
# Each lesson file's "A" run, its live charts tuned, checked, given up and their hints
# paged through, until the keys run out (exit 124) or Escape ends it.
examples=$(dirname "$tutor")/../examples
[ -d "$examples" ] || examples=$(dirname "$0")/../examples
tuning='  {Right}{Right}{PgUp}{Left}{Up}{Right}{Down}{PgDn}{Enter} {F1} G  '
lesson_keys="  A$(for _ in $(seq 12); do printf '%s' "$tuning"; done)$(printf '%40s' '')"'{Esc}'
for lesson in "$examples"/*.toml; do
    name=$(basename "$lesson" .toml)
    for card in cga:C vga:V hercules:H none:V; do
        adapter=${card%%:*}
        run="$work/$name-$adapter"
        mkdir -p "$run"
        printf '%s' "${card##*:}" > "$run/vq.cfg"
        cp "$examples"/*.toml "$examples"/*.s1p "$run/"
        status=0
        (cd "$run" && "$tutor" --headless --adapter "$adapter" --lessons "$name.toml" \
            --keys "$lesson_keys" --out "$out/$name-$adapter" \
            > "$out/$name-$adapter.stdout" 2> "$out/$name-$adapter.stderr") || status=$?
        echo "$status" > "$out/$name-$adapter.exit"
    done
done
echo "recorded in $out"
