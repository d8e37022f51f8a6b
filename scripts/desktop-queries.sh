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
