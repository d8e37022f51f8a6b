# Sourced by the desktop checks: questions to the X server about the program's windows. xdotool
# and xwininfo end with an X error when a window goes away while they walk the window tree, so
# callers ask again rather than trust one answer.

# The first top-level window whose title holds $1.
window_named() {
  local id
  for _ in 1 2 3 4 5; do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

is_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# outer_geometry ID: "X Y WIDTH HEIGHT" of the window with the frame the window manager gave it.
outer_geometry() {
  local info x y w h extents l=0 r=0 t=0 b=0
  info=$(xwininfo -id "$1") || return 1
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' || true)
  if [ -n "$extents" ] && [ "$(tr -cd ',' <<<"$extents")" = ",,," ]; then
    IFS=', ' read -r l r t b <<<"$(tr -s ' ' <<<"$extents" | sed 's/^ //')"
  fi
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# centred_on_work_area ID: the window's frame stands centred on the work area (the screen
# less a taskbar) at the main window's outer size of 401 x 422.
centred_on_work_area() {
  local wx wy ww wh
  read -r wx wy ww wh _ <<<"$(xprop -root _NET_WORKAREA 2>/dev/null | grep -o '[0-9][0-9, ]*$' | tr -d ',' || true)"
  [ -n "${wh:-}" ] || { wx=0 wy=0 ww=1024 wh=768; }
  centred_place="$((wx + (ww - 401) / 2)) $((wy + (wh - 422) / 2)) 401 422"
  [ "$(outer_geometry "$1")" = "$centred_place" ]
}

net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }

# The program's top-level windows (of its class) that are on the screen, one id a line.
mapped_program_windows() {
  local id
  for id in $(xdotool search --onlyvisible --class tarnbay 2>/dev/null); do
    is_mapped "$id" && echo "$id"
  done
}

# The floating window: the program's 40 x 40 window.
float_window() {
  local id
  for id in $(mapped_program_windows); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Width: 40$' && { echo "$id"; return 0; }
  done
  return 1
}

# The tray icon: a small window of the program embedded in the tray host, so not a child of
# the root window, and (with a window manager, which frames the program's windows too) neither
# the 40 x 40 floating window nor a framed dialog. Prints its id.
tray_icon_window() {
  # awk reads to the end so that xwininfo never meets a closed pipe.
  xwininfo -root -tree 2>/dev/null | awk '!found && /\("tarnbay" "tarnbay"\)/ && !/ 40x40\+/ {
    if (!match($0, / [0-9]+x[0-9]+\+/)) next
    split(substr($0, RSTART + 1, RLENGTH - 2), size, "x")
    if (size[1] > 48 || size[2] > 48) next
    match($0, /^ */); if (RLENGTH > 5) { print $1; found = 1 } }' | grep .
}

# double_click_tray_icon ID: a double click in the middle of the tray icon.
double_click_tray_icon() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool click --repeat 2 --delay 80 1
}

main_window_shown() {
  local id
  id=$(window_named Kelvane) && is_mapped "$id"
}

# image_painted PNG: the picture is not one flat colour near black (a window mapped and never
# painted shows black under Xvfb).
image_painted() {
  local mean deviation
  read -r mean deviation <<<"$(convert "$1" -colorspace Gray -format '%[fx:mean] %[fx:standard_deviation]' info:)"
  awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.2 && d > 0.02) }'
}

# answer_yes TITLE: Yes to the question with TITLE, by its default button; asked again while the
# question stays (the keys may reach the question before it has the focus).
answer_yes() {
  local question
  question_gone() { ! window_named "$1" >/dev/null; }
  wait_for 300 window_named "$1" || return 1
  for _ in 1 2 3 4 5; do
    question=$(window_named "$1") || return 0
    xdotool windowactivate --sync "$question" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    wait_for 50 question_gone "$1" && return 0
  done
  return 1
}

# Double clicks the tray icon until the main window is on the screen (a double click that the
# loaded machine split in two single clicks does nothing; one on a minimised window hides it).
# Sets icon; the caller's fail is called when it does not come.
icon=""
icon_embedded() { icon=$(tray_icon_window); }
show_main_window_from_tray() {
  icon=""
  wait_for 300 icon_embedded || fail "no icon appeared in the tray"
  for _ in 1 2 3; do
    double_click_tray_icon "$icon"
    wait_for 100 main_window_shown && return 0
  done
  fail "double clicks on the tray icon did not show the main window"
}
