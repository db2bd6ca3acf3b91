#!/bin/sh
# Usage: window_name.sh <program> [arguments...]
# Run inside an X server (xvfb-run): starts the program on the xcb platform,
# waits for its main window and prints the window's name as the X server
# holds it (_NET_WM_NAME, then WM_NAME), one per line, then the same for its
# group leader window (named after the application's display name); then ends
# the program.
set -u
QT_QPA_PLATFORM=xcb "$@" &
pid=$!
window=""
tries=0
while [ -z "$window" ] && [ $tries -lt 600 ]; do
    # The main window carries the program's class ("helivane" "Helivane").
    window=$(xwininfo -root -tree 2>/dev/null | awk '/\("helivane" "Helivane"\)/ { print $1; exit }')
    [ -n "$window" ] || { sleep 0.1; tries=$((tries + 1)); }
done
status=1
if [ -n "$window" ]; then
    # The title is set before the window is mapped; give the event loop a moment to settle.
    sleep 0.5
    xprop -id "$window" -notype _NET_WM_NAME WM_NAME
    leader=$(xprop -id "$window" WM_CLIENT_LEADER | awk '{ print $NF }')
    xprop -id "$leader" -notype _NET_WM_NAME WM_NAME
    status=0
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
