# Sourced by the scripts that run the program on an X desktop of their own (Xvfb, 1024 x 768).
# Three kinds of session:
#   start_desktop [trayer options...]   no window manager, the trayer XEmbed tray host
#   start_openbox_desktop               the openbox window manager, a tint2 taskbar with its tray
#   start_status_notifier_desktop       a session bus, lxqt-panel's StatusNotifierItem host
#                                       (it registers org.kde.StatusNotifierWatcher) and the
#                                       dunst notification daemon
# The caller sets `set -euo pipefail`.

session_pids=()
session_work=""
session_files=""
session_bus_pid=""
# Ends the session's processes, the newest first (the program before the site it talks to).
session_end() {
  local n
  for ((n = ${#session_pids[@]} - 1; n >= 0; n--)); do
    kill "${session_pids[n]}" 2>/dev/null || true
    kill -CONT "${session_pids[n]}" 2>/dev/null || true  # a held site takes its SIGTERM now
  done
  [ -z "$session_bus_pid" ] || kill "$session_bus_pid" 2>/dev/null || true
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
  for tool in Xvfb xdotool xwininfo xprop import "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$(basename "$0"): $tool missing, skipped"; exit 77; }
  done
}

# Xvfb on a display it finds free itself (so that no other X server on the host can answer in
# its place); DISPLAY is exported for what follows.
start_x() {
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
}

# start_helper NAME READY_COMMAND COMMAND...: starts a helper of the session and waits until
# READY_COMMAND succeeds. One that dies or never gets ready is started again (a loaded
# machine); if it never comes up, what it printed is shown.
start_helper() {
  local name=$1 ready=$2; shift 2
  local attempt pid log="$session_files/$name.txt"
  for attempt in 1 2 3; do
    "$@" >"$log" 2>&1 &
    pid=$!
    session_pids+=($pid)
    for _ in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      $ready >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    echo "$(basename "$0"): $name did not come up on $DISPLAY (attempt $attempt); it printed:" >&2
    cat "$log" >&2
  done
  echo "$(basename "$0"): $name did not start" >&2
  exit 1
}

trayer_ready() { xdotool search --class trayer; }
tint2_ready() { xdotool search --class tint2; }
window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
bus_name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}
# The watcher is up and the panel has registered itself as a host with it (applications look
# at both before they register an item rather than fall back to the XEmbed tray).
watcher_ready() {
  bus_name_owned org.kde.StatusNotifierWatcher &&
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
      org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
      string:IsStatusNotifierHostRegistered | grep -q 'boolean true'
}
notifications_ready() { bus_name_owned org.freedesktop.Notifications; }

# start_desktop [trayer options...]: Xvfb and the trayer tray host, no window manager.
start_desktop() {
  command -v trayer >/dev/null 2>&1 || { echo "$(basename "$0"): trayer missing, skipped"; exit 77; }
  start_x
  start_helper trayer trayer_ready trayer "$@"
}

# Xvfb, openbox and a tint2 taskbar with a notification area along the top.
start_openbox_desktop() {
  for tool in openbox tint2; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$(basename "$0"): $tool missing, skipped"; exit 77; }
  done
  start_x
  start_helper openbox window_manager_ready openbox --sm-disable
  cat >"$session_files/tint2rc" <<'TINT2'
panel_items = TS
panel_position = top center horizontal
panel_size = 100% 30
panel_layer = top
panel_dock = 0
wm_menu = 1
strut_policy = follow_size
taskbar_mode = single_desktop
task_text = 1
task_icon = 1
task_maximum_size = 160 30
systray_padding = 4 2 4
systray_icon_size = 22
systray_sort = left2right
TINT2
  start_helper tint2 tint2_ready tint2 -c "$session_files/tint2rc"
}

# Xvfb, a session bus, lxqt-panel with only its StatusNotifierItem plugin, and dunst.
start_status_notifier_desktop() {
  for tool in dbus-launch dbus-send lxqt-panel dunst; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$(basename "$0"): $tool missing, skipped"; exit 77; }
  done
  start_x
  eval "$(dbus-launch --sh-syntax)"
  session_bus_pid=$DBUS_SESSION_BUS_PID
  export DBUS_SESSION_BUS_ADDRESS
  export XDG_RUNTIME_DIR="$session_files/runtime"
  export XDG_CONFIG_HOME="$session_files/config"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
  cat >"$session_files/panel.conf" <<'PANEL'
panels=panel1

[panel1]
plugins=statusnotifier
position=Top
desktop=0

[statusnotifier]
alignment=Right
type=statusnotifier
PANEL
  start_helper lxqt-panel watcher_ready lxqt-panel --config "$session_files/panel.conf"
  start_helper dunst notifications_ready dunst
}

# The stand-in site on the port compiled into the program's addresses.
site_port=18080
# own_network "$@": a check that starts the site calls this first. It runs the check again on
# a loopback of its own (a network namespace), so that the port is free whatever else runs
# (make run, another check, closed connections of an earlier run). Where no namespace can be
# made (not root), the check goes on with the shared loopback and wait_site_port_free.
own_network() {
  [ -z "${TARNBAY_OWN_NETWORK:-}" ] || return 0
  command -v ip >/dev/null && unshare --net true 2>/dev/null || return 0
  TARNBAY_OWN_NETWORK=1 exec unshare --net -- bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
}
site_pid=""
site_listening() { (exec 3<>"/dev/tcp/127.0.0.1/$site_port") 2>/dev/null; }
# Waits (a minute at most) for another run's site to leave the port; if it stays, exits with
# $1 (77: the check is skipped).
wait_site_port_free() {
  site_port_free() { ! site_listening; }
  wait_for 600 site_port_free && return 0
  echo "$(basename "$0"): port $site_port is taken (is make run or another desktop check running?)" >&2
  exit "$1"
}
# start_site SITE LOG [site options...]: starts tarnbay-site and waits until it answers (the
# maker's configuration page). The site cannot bind its port while connections that a site
# closed on it lie in TIME_WAIT (it sets SO_REUSEPORT only), up to a minute after the last run:
# it is started again until it can.
start_site() {
  local site=$1 log=$2 said=""; shift 2
  site_answers() { curl -sf --noproxy '*' -o /dev/null "http://ostrel.localhost:$site_port/config.css"; }
  for _ in $(seq 60); do
    "$site" --port "$site_port" "$@" >>"$log" 2>&1 &
    site_pid=$!
    session_pids+=($site_pid)
    for _ in $(seq 100); do
      kill -0 "$site_pid" 2>/dev/null || break
      site_answers && return 0
      sleep 0.1
    done
    kill "$site_pid" 2>/dev/null || true
    wait "$site_pid" 2>/dev/null || true
    tail -1 "$log" | grep -q 'cannot listen' && ! site_listening || break
    [ -n "$said" ] || echo "$(basename "$0"): waiting for closed connections to leave port $site_port"
    said=1
    sleep 2
  done
  echo "$(basename "$0"): tarnbay-site did not start:" >&2; cat "$log" >&2; exit 1
}
stop_site() {
  kill "$site_pid" 2>/dev/null || true
  wait "$site_pid" 2>/dev/null || true
  site_pid=""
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
