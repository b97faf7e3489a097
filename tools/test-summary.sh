#!/bin/sh
# The end of a test run: how many tests ctest skipped, and why, from the JUnit file it
# wrote (ctest --output-junit FILE):
#
#   tools/test-summary.sh build/test-results.xml
#
# A test's reasons are what it said as it skipped: GoogleTest's message after
# "Skipped", a "[  SKIPPED ] case: reason" line of a test that skips some of its cases,
# or a "SKIP: reason" line of a program that exits 77. Tests skipped for the same
# reasons are listed together.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 JUNIT_FILE" >&2
    exit 2
fi
if [ ! -r "$1" ]; then
    echo "no test results in $1" >&2
    exit 2
fi

awk '
function unescaped(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
    return text
}
function addReason(reason) {
    if (reason != "" && index(reasons "\n", "\n" reason "\n") == 0) {
        reasons = reasons "\n" reason
    }
}
/<testcase / {
    ++tests
    skipped = index($0, "status=\"notrun\"") > 0
    match($0, /name="[^"]*"/)
    name = unescaped(substr($0, RSTART + 6, RLENGTH - 7))
    reasons = ""
    afterSkipped = 0
    next
}
skipped && /<\/testcase>/ {
    ++skippedTests
    if (reasons == "") reasons = "\n(it gave no reason)"
    key = substr(reasons, 2)
    gsub(/\n/, "; ", key)
    if (!(key in testsOf)) order[++groups] = key
    if (++countOf[key] <= 3) testsOf[key] = testsOf[key] (testsOf[key] == "" ? "" : ", ") name
    skipped = 0
    next
}
skipped {
    line = unescaped($0)
    sub(/^[ \t]*<system-out>/, "", line)
    if (afterSkipped) {
        afterSkipped = 0
        if (line !~ /^\[  SKIPPED \]/) addReason(line)
    }
    if (line ~ /: Skipped$/) {
        afterSkipped = 1
    } else if (line ~ /^SKIP: /) {
        addReason(substr(line, 7))
    } else if (line ~ /^\[  SKIPPED \] [^ ]+: / && line !~ /\([0-9]+ ms\)$/) {
        sub(/^\[  SKIPPED \] [^ ]+: /, "", line)
        addReason(line)
    }
}
END {
    if (skippedTests == 0) {
        printf "No test of the %d was skipped.\n", tests
        exit
    }
    printf "%d of the %d tests %s skipped:\n", skippedTests, tests, (skippedTests == 1 ? "was" : "were")
    for (i = 1; i <= groups; ++i) {
        key = order[i]
        more = countOf[key] - 3
        printf "  %s: %s%s\n", key, testsOf[key], (more > 0 ? " and " more " more" : "")
    }
}' "$1"
