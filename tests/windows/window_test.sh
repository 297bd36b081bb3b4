#!/usr/bin/env bash
# The Windows window as a user meets it: the package unpacked alone into an empty folder, a new
# Wine prefix, an X server with a window manager. Checks the window's title, client size and
# Chinese texts; splits a file, joins the pieces and digests the file through the window, the
# file's name outside any one code page, and holds the results against GNU split, cmp and md5sum;
# splits again from the keyboard alone; asks the window manager to maximise the fixed window;
# splits and joins again more than 300 characters deep; ends the program with the window's close
# box. Every wait is bounded.
#   window_test.sh ZIP WORK_FOLDER     (the work folder is made anew; screenshots are left there)
set -euo pipefail
zip=$1
work=$2
rm -rf "$work"
mkdir -p "$work/program"
work=$(cd "$work" && pwd)
log=$work/test.log
: >"$log"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  WINEPREFIX=$work/prefix wineserver --kill 2>/dev/null || true
}
trap cleanup EXIT

shot() { import -window root "$work/screen.png" 2>/dev/null || true; }
fail() {
  echo "window test: $*" >&2
  shot
  echo "window test: the screen is in $work/screen.png, the log in $log" >&2
  exit 1
}
# wait_for WHAT SECONDS COMMAND...: runs COMMAND until it succeeds, at most SECONDS long.
wait_for() {
  local what=$1 seconds=$2
  local deadline=$((SECONDS + seconds))
  shift 2
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "no $what within $seconds s"
    sleep 0.2
  done
}

unzip -q "$zip" -d "$work/program"
folder=$(find "$work/program" -mindepth 1 -maxdepth 1 -type d)
[ "$(find "$work/program" -mindepth 1 -maxdepth 1 | wc -l)" -eq 1 ] \
  || fail "the zip holds more than one folder"

# A prefix of the test's own, made without a display so that nothing asks anything.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
(unset DISPLAY WAYLAND_DISPLAY && timeout 300 wineboot --init) >>"$log" 2>&1 \
  || fail "wineboot could not make the prefix"
# Wine's services, started without a display, must be gone before the program starts, or its
# windows, which they would serve, are never made.
timeout 60 wineserver --wait >>"$log" 2>&1 || fail "Wine's services did not end"
data=$WINEPREFIX/drive_c/data
mkdir -p "$data/out"

# The X server picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>>"$log" &
pids+=($!)
wait_for "X display" 30 test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
openbox --sm-disable --startup "touch $work/openbox-ready" >>"$log" 2>&1 &
pids+=($!)
wait_for "window manager" 30 test -f "$work/openbox-ready"

# Started from its folder, as a double click in Explorer does.
(cd "$folder" && exec wine parvenel.exe) >>"$log" 2>&1 &
program=$!
pids+=($program)
visible() { xdotool search --onlyvisible --name "$1"; }
wait_for "window titled TessavoParvenelV1.0" 120 visible '^TessavoParvenelV1\.0$'
window=$(visible '^TessavoParvenelV1\.0$' | head -n 1)
echo "window: open, titled TessavoParvenelV1.0"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = 452x329 ] || fail "the client area is $geometry, not 452x329"
echo "window: client area 452 x 329"

# The navigation strip's seven captions are different Chinese words: drawn, each shows ink and
# no two look alike, where missing glyphs would draw the same empty boxes for all of them.
sleep 1
import -window "$window" "$work/window.png"
signatures=()
for top in 5 39 73 108 142 176 211; do
  crop=("$work/window.png" -crop "60x14+3+$((69 + top))" +repage -colorspace Gray)
  ink=$(convert "${crop[@]}" -format '%[fx:minima]' info:)
  awk -v ink="$ink" 'BEGIN { exit !(ink < 0.5) }' || fail "no caption drawn at top $top"
  signatures+=("$(convert "${crop[@]}" -format '%#' info:)")
done
[ "$(printf '%s\n' "${signatures[@]}" | sort -u | wc -l)" -eq 7 ] \
  || fail "the navigation captions are not seven different drawings"
echo "window: the Chinese captions are drawn"

# at X Y: a click at the client area's X, Y; keys and typing go to the control it focuses.
at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
type_text() { xdotool key ctrl+a && xdotool type --delay 10 "$1"; }
paste_text() {
  printf '%s' "$1" | xclip -selection clipboard
  xdotool key ctrl+a ctrl+v
}
# confirm_box WHAT: waits for the success box, leaves a picture of it (WHAT-box.png) and closes it
# with Enter; an error box fails the test.
confirm_box() {
  local deadline=$((SECONDS + 120))
  until visible '^提示信息$' >/dev/null 2>&1; do
    visible '^错误提示$' >/dev/null 2>&1 && fail "$1: an error box"
    [ $SECONDS -lt $deadline ] || fail "$1: no success box"
    sleep 0.2
  done
  local box
  box=$(visible '^提示信息$' | head -n 1)
  sleep 0.5
  import -window "$box" "$work/$1-box.png" 2>/dev/null || true
  xdotool windowactivate --sync "$box" key Return
  wait_for "end of the success box" 30 bash -c "! xdotool search --onlyvisible --name '^提示信息\$'"
}
# in_dialog TEXT: waits for the system's file dialog in front of the window and answers TEXT.
in_dialog() {
  wait_for "file dialog" 60 bash -c "[ \"\$(xdotool getactivewindow)\" != $window ]"
  sleep 1
  paste_text "$1"
  xdotool key Return
}

name='分割-Ωж-😀.bin'
head -c $((5 * 1024 * 1024 + 123)) /dev/urandom >"$data/$name"

# Split by the default size, 2 MB.
at 33 73
at 269 85 && paste_text "C:\\data\\$name"
at 269 112 && type_text 'C:\data\out'
at 195 258
confirm_box split
results=("$data"/out/result*)
[ ${#results[@]} -eq 1 ] || fail "split: ${#results[@]} result folders"
(cd "$work" && split -b 2097152 -d -a 2 "$data/$name" expected.)
for expected in "$work"/expected.*; do
  number=$((10#${expected##*.} + 1))
  cmp "$expected" "$(printf '%s/Part%02d' "${results[0]}" "$number")" || fail "split: piece $number"
done
[ "$(find "${results[0]}" -type f | wc -l)" -eq 3 ] || fail "split: not 3 pieces"
echo "split: 3 pieces, the bytes of GNU split's (cmp)"

# Join: the folder typed and listed with Enter, the output named in the save dialog.
at 33 107
at 268 69 && type_text "C:\\data\\out\\$(basename "${results[0]}")" && xdotool key Return
at 196 294
in_dialog "C:\\data\\joined-$name"
confirm_box join
cmp "$data/$name" "$data/joined-$name" || fail "join: the joined file differs"
echo "join: the joined file is the source (cmp)"

# Checksum: the file chosen in the open dialog, its digest copied to the clipboard.
at 33 141
at 395 128
in_dialog "C:\\data\\$name"
digest=$(md5sum <"$data/$name" | cut -c1-32 | tr a-f A-F)
grouped=${digest:0:8}-${digest:8:8}-${digest:16:8}-${digest:24:8}
wait_for "digest on the clipboard" 60 \
  bash -c "[ \"\$(xclip -o -selection clipboard)\" = $grouped ]"
echo "checksum: $grouped on the clipboard, md5sum's digest"

# The keyboard alone: Ctrl+1 shows the split panel with the focus in its first box, eight Tabs
# go round it to "分割" (the strip is not in the way), and Enter presses it: a second split.
xdotool windowactivate --sync "$window" 2>/dev/null || at 300 200
xdotool key ctrl+1
sleep 0.5
xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab
sleep 0.5
import -window "$window" "$work/enter-on-split.png"
xdotool key Return
confirm_box keyboard-split
results=("$data"/out/result*)
[ ${#results[@]} -eq 2 ] || fail "Enter on 分割: ${#results[@]} result folders, not 2"
cat "${results[1]}"/Part* | cmp - "$data/$name" || fail "Enter on 分割: the pieces differ"
echo "keyboard: Tab reached 分割 and Enter split the file again"

# A fixed size: the window manager offers no maximise, and one asked of it leaves the window.
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
case $actions in *MAXIMIZE*) fail "the window manager may maximise the window: $actions" ;; esac
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
sleep 1
import -window root "$work/after-maximise.png"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = 452x329 ] || fail "after a maximise request the client area is $geometry"
echo "maximise: not offered, and a request leaves the window at 452 x 329"

# Long paths: a source and a destination more than 300 characters deep, split, and the pieces
# joined from there. The joined file is named within 260 characters: the system's save dialog
# takes no longer name (Wine's overruns a buffer of that size).
deep_folder=$(printf 'a%.0s' {1..150})\\$(printf 'b%.0s' {1..150})
deep=$data/${deep_folder//\\//}
mkdir -p "$deep/out"
head -c $((3 * 1024 * 1024 + 5)) /dev/urandom >"$deep/source.bin"
windows_deep="C:\\data\\$deep_folder"
[ ${#windows_deep} -gt 300 ] || fail "long paths: the folder is only ${#windows_deep} characters long"
at 33 73
at 269 85 && paste_text "$windows_deep\\source.bin"
at 269 112 && paste_text "$windows_deep\\out"
at 195 258
confirm_box long-split
long_results=("$deep"/out/result*)
[ "$(ls "${long_results[0]}")" = $'Part01\nPart02' ] \
  || fail "long paths: the pieces are $(ls "${long_results[0]}" | tr '\n' ' ')"
at 33 107
at 268 69 && paste_text "$windows_deep\\out\\$(basename "${long_results[0]}")" && xdotool key Return
at 196 294
in_dialog "C:\\data\\joined-long.bin"
confirm_box long-join
cmp "$deep/source.bin" "$data/joined-long.bin" || fail "long paths: the joined file differs"
echo "long paths: split into a folder and joined from one more than 300 characters deep (cmp)"

import -window "$window" "$work/window.png"
# The close box, which the window manager draws at its frame's top right corner. (xdotool
# reports a managed window's position with the frame's top added; xwininfo does not.)
eval "$(xwininfo -id "$window" | awk -F': *' '/Absolute upper-left X/ { print "x=" $2 }
  /Absolute upper-left Y/ { print "y=" $2 } /Width/ { print "width=" $2 }')"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
IFS=, read -r _ right top _ <<<"$extents"
[ -n "$top" ] || fail "no frame around the window"
xdotool mousemove "$((x + width + right - 10))" "$((y - top + 10))" click 1
for _ in $(seq 150); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$program" 2>/dev/null && fail "the close box did not end the program"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "close box: the program ended, status 0"
