#!/usr/bin/env bash
# Starts the standalone program on a display of its own, takes a picture of the screen after a few
# seconds and checks it: the program's window shows the editor, and the window's own "Options"
# button is hidden (the left part of the title bar carries no text).
set -u
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

work=$(mktemp -d)
cleanup() { kill "${app:-}" "${xvfb:-}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/fb" "$work/home"
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -fbdir "$work/fb" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

DISPLAY="$display" HOME="$work/home" "$program" > "$work/app.log" 2>&1 &
app=$!
sleep 6
if ! kill -0 "$app" 2>/dev/null; then
    echo "the program ended early" >&2
    cat "$work/app.log" >&2
    exit 1
fi
cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"
/usr/bin/python3 "$here/check_standalone_screen.py" "$root/tools/screenshots" "$work/screen.xwd"
