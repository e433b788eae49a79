#!/usr/bin/env bash
# Starts the standalone program on the current display and checks that it is still running after
# the given number of seconds. Needs a display (run under xvfb-run).
set -u
program="$1"
seconds="${2:-5}"

if [ -z "${DISPLAY:-}" ]; then
    echo "No display: run the tests under xvfb-run" >&2
    exit 1
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A fresh home keeps the user's settings file out of the test.
HOME="$home" "$program" > "$home/out.log" 2>&1 &
pid=$!
sleep "$seconds"
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    echo "still running after ${seconds} s"
    exit 0
fi
wait "$pid"
status=$?
echo "the program ended early with status $status" >&2
cat "$home/out.log" >&2
exit 1
