#!/bin/sh
# smith-tutor compiled to WebAssembly, run by node with the native command line.
# This emscripten's output needs node's experimental fetch switched off.
if ! command -v node >/dev/null 2>&1; then
    echo "smith-tutor: node is not installed; this build runs under node" >&2
    exit 1
fi
exec node --no-experimental-fetch "$(dirname "$0")/smith-tutor.js" "$@"
