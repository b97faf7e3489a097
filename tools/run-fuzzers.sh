#!/usr/bin/env bash
# Runs every libFuzzer program of a fuzz build at once, each for SECONDS, starting from
# its seed corpus in tests/fuzz/corpus/NAME (which it only reads):
#
#   tools/run-fuzzers.sh build-fuzz 20
#
# An input that breaks a program is kept in BUILD_DIR/fuzz-findings/; once the fault is
# mended, add it to the program's corpus folder as a regression case.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
build=$(realpath "$1")
seconds=$2
corpora=$(realpath "$(dirname "$0")/../tests/fuzz/corpus")
findings="$build/fuzz-findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

programs=("$build"/tests/fuzz/fuzz_*)
if [ ! -x "${programs[0]}" ]; then
    echo "no fuzz programs in $build/tests/fuzz (make fuzz builds them)" >&2
    exit 2
fi

pids=()
for program in "${programs[@]}"; do
    name=${program##*/fuzz_}
    mkdir -p "$work/$name"
    "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$work/$name" "$corpora/$name" \
        > "$work/$name.log" 2>&1 &
    pids+=("$!")
done

failed=0
for i in "${!programs[@]}"; do
    name=${programs[$i]##*/fuzz_}
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$')
        echo "fuzz_$name: ${runs:-?} inputs in ${seconds} s, no failure"
    else
        failed=1
        echo "fuzz_$name FAILED; its input is in $findings:"
        tail -n 30 "$work/$name.log"
    fi
done
exit $failed
