# Sourced by the scripts that run the program on an X desktop of their own (Xvfb, 1024 x 768,
# with the trayer tray host). The caller sets `set -euo pipefail`.

session_pids=()
session_work=""
session_files=""
session_end() {
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -z "$session_work" ] || rm -rf "$session_work"
  [ -z "$session_files" ] || rm -rf "$session_files"
}
trap session_end EXIT INT TERM

# Waits for a command to succeed, at most $1 tenths of a second.
wait_for() {
  local tenths=$1; shift
  for _ in $(seq "$tenths"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Exits 77 (skipped) when a tool of the desktop is missing.
need_desktop_tools() {
  for tool in Xvfb trayer xdotool xwininfo import "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$(basename "$0"): $tool missing, skipped"; exit 77; }
  done
}

# start_desktop [trayer options...]: Xvfb on a display it finds free itself (so that no other X
# server on the host can answer in its place), then the trayer tray host; DISPLAY is exported
# for what follows. A tray host that dies while starting is started again; if it never comes
# up, what it printed is shown.
start_desktop() {
  session_files=$(mktemp -d)
  local display_file="$session_files/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$session_files/xvfb.txt" 2>&1 &
  session_pids+=($!)
  # Xvfb writes the display number and a newline once it accepts clients.
  if ! wait_for 200 grep -q '^[0-9][0-9]*$' "$display_file"; then
    echo "$(basename "$0"): Xvfb did not start:" >&2; cat "$session_files/xvfb.txt" >&2; exit 1
  fi
  export DISPLAY=":$(head -1 "$display_file")"
  unset QT_QPA_PLATFORM
  local attempt trayer_pid
  for attempt in 1 2 3; do
    trayer "$@" >"$session_files/trayer.txt" 2>&1 &
    trayer_pid=$!
    session_pids+=($trayer_pid)
    for _ in $(seq 150); do
      kill -0 "$trayer_pid" 2>/dev/null || break
      xdotool search --class trayer >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$trayer_pid" 2>/dev/null || true
    echo "$(basename "$0"): trayer did not come up on $DISPLAY (attempt $attempt); it printed:" >&2
    cat "$session_files/trayer.txt" >&2
  done
  echo "$(basename "$0"): trayer did not start" >&2
  exit 1
}

# A fresh program directory holding a copy of the program; its path is in session_work.
new_program_directory() {
  session_work=$(mktemp -d)
  cp "$1" "$session_work/tarnbay"
}

# Settings in the program directory saying the data were updated today, so that no first-run
# or freshness question waits for an answer.
mark_data_fresh() {
  printf '[Config]\r\nUpdate=%s\r\n' "$(date +%Y年%-m月%-d日)" | iconv -f UTF-8 -t GBK >"$session_work/tmp.ini"
}
