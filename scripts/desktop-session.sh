# Shell helpers for trying the window on a private desktop: an X server, a window
# manager or a Wayland compositor on it, the program, and what a user sees of it.
# Sourced by scripts/check-package and scripts/screenshot. Every wait is bounded;
# every process started here is stopped when the script ends.

work=$(mktemp -d)
started=()
exit_steps=()

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}
step() { echo "== $*"; }

# read_window_facts BUILD_FOLDER: the window's title and class, its place, its
# controls' bounds (control_Image1, ...) and the field map's colours, as that build
# wrote them from the window's description (window/window-facts.sh).
read_window_facts() {
  local facts=$1/window/window-facts.sh
  [ -f "$facts" ] || fail "$facts is not built"
  # shellcheck source=/dev/null
  source "$facts"
  read -r picture_left picture_top picture_width picture_height <<<"$control_Image1"
  picture_size=${picture_width}x$picture_height
}

# Runs the named function when the script ends, before what it started is stopped.
on_exit() { exit_steps+=("$1"); }
finish() {
  local status=$?
  local pid exit_step
  for exit_step in "${exit_steps[@]}"; do "$exit_step" || status=1; done
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

# reap PID: waits for a process that was asked to end, or has ended, and forgets
# it, so that its number, free again, is never signalled later.
reap() {
  local pid kept=()
  wait "$1" 2>/dev/null || true
  for pid in "${started[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  started=("${kept[@]}")
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; fails naming WHAT when SECONDS pass first.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what did not happen within ${limit}s"
    sleep 0.1
  done
}

# start_x_server [WIDTHxHEIGHT]: the X server (1280x1024 unless given) picks a
# free display itself and writes its number once it takes clients; -noreset keeps
# it up when its last client leaves.
start_x_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1280x1024}x24" -nolisten tcp \
    3>"$work/display" 2>>"$work/xvfb.log" &
  started+=($!)
  wait_for 20 "the X server's start" test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
}

start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  started+=("$openbox_pid")
  wait_for 20 "openbox's start" window_manager_running
}
window_manager_running() { wmctrl -m >/dev/null 2>&1; }
stop_openbox() {
  kill "$openbox_pid"
  reap "$openbox_pid"
}

# Weston's X11 back end shows the compositor in a window of the X server, with a
# seat of its own, so it activates a new window as a desktop does. No panel and
# a plain background: only the program changes on the screen.
start_weston() {
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff303030
locking=false
animation=none
startup-animation=none
EOF
  # Weston draws the pointer into its output where the X pointer enters it; this
  # keeps it off the compositor's window.
  xdotool mousemove 1279 1023
  weston --backend=x11-backend.so --use-pixman --width=1200 --height=900 \
    --socket=orvane-check --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  started+=("$weston_pid")
  wait_for 30 "weston's start" test -S "$XDG_RUNTIME_DIR/orvane-check"
}
stop_weston() {
  kill "$weston_pid"
  reap "$weston_pid"
}

# start_program ERRORS [PROGRAM]: starts the window program (the installed one
# unless named) with standard error into ERRORS.
start_program() {
  "${2:-/usr/bin/orvane}" 2>"$1" &
  program_pid=$!
  started+=("$program_pid")
}
# On Wayland the window's title and application id are requests to the
# compositor; the protocol log keeps just those two.
start_wayland_program() {
  : >"$1"
  WAYLAND_DISPLAY=orvane-check QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    /usr/bin/orvane 2> >(grep --line-buffered -oE 'set_(title|app_id)\(.*\)$' >"$1") &
  program_pid=$!
  started+=("$program_pid")
}
program_running() { kill -0 "$program_pid" 2>/dev/null; }
stop_program() {
  kill "$program_pid" 2>/dev/null || true
  reap "$program_pid"
}
# wait_for_program_end SECONDS: sets program_status once the program has ended.
wait_for_program_end() {
  local end=$((SECONDS + $1))
  while program_running; do
    [ "$SECONDS" -lt "$end" ] || fail "the program did not end within $1s"
    sleep 0.1
  done
  program_status=0
  wait "$program_pid" || program_status=$?
  reap "$program_pid"
}

# wait_for_window TITLE: prints the id of the program's window once it is shown.
wait_for_window() {
  local end=$((SECONDS + 60)) found
  until found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) &&
    [ -n "$found" ]; do
    program_running || fail "the program ended before its window appeared"
    [ "$SECONDS" -lt "$end" ] || fail "the window did not appear within 60s"
    sleep 0.1
  done
  echo "$found"
}
# x_property WINDOW NAME: the property's value as xprop writes it.
x_property() { xprop -id "$1" -notype "$2" | sed "s/^$2 = //"; }
# frame_extents WINDOW: left, right, top and bottom of the window manager's frame.
frame_extents() { x_property "$1" _NET_FRAME_EXTENTS | tr -d ','; }
# client_geometry WINDOW: the client area's left and top on the screen, its width
# and height.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
window_is_active() {
  [ "$(xprop -root -notype _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' "$1")" ]
}
desktop_entry_value() { sed -n "s/^$1=//p" "$desktop_file"; }

take_shot() { import -window root -depth 8 "$1"; }
# locate_picture SHOT: the field map's geometry on the screen, as WIDTHxHEIGHT+X+Y:
# the bounds of the colours that only the field map draws, red or green over the
# blue of its cells (so the walls, the sources and the profile line count as inside).
locate_picture() {
  convert "$1" \
    \( -clone 0 -channel B -separate +channel -fill black +opaque "gray($field_blue)" \
    -fill white -opaque "gray($field_blue)" \) \
    \( -clone 0 -channel R -separate +channel \) \( -clone 0 -channel G -separate +channel \) \
    -delete 0 \( -clone 1,2 -evaluate-sequence min -fill white +opaque black -negate \) \
    \( -clone 1,2 -evaluate-sequence max -threshold 31% \) -delete 1,2 \
    -evaluate-sequence multiply -format '%@' info:
}
# same_picture A B GEOMETRY: whether two shots show the same picture there.
same_picture() { [ "$(compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1)" = 0 ]; }
# wait_for_moving_picture NAME: waits until the field map stands whole on the
# screen and changes between two shots, NAME-1.png and NAME-2.png; prints where it is.
wait_for_moving_picture() {
  local end=$((SECONDS + 60)) where
  while :; do
    program_running || fail "the program ended while its picture was awaited"
    take_shot "$1-1.png"
    where=$(locate_picture "$1-1.png")
    if [ "${where%%+*}" = "$picture_size" ]; then
      take_shot "$1-2.png"
      if ! same_picture "$1-1.png" "$1-2.png" "$where"; then
        echo "$where"
        return
      fi
    fi
    [ "$SECONDS" -lt "$end" ] || fail "no moving $picture_size picture within 60s (see $1-1.png)"
  done
}
# wait_for_still_picture GEOMETRY NAME: waits until two shots show the same picture.
wait_for_still_picture() {
  local end=$((SECONDS + 20))
  take_shot "$2-1.png"
  while :; do
    take_shot "$2-2.png"
    same_picture "$2-1.png" "$2-2.png" "$1" && return
    [ "$SECONDS" -lt "$end" ] || fail "the picture still moves 20s after the hold"
    mv "$2-2.png" "$2-1.png"
  done
}
click_picture() {
  local offset=${1#*+}
  xdotool mousemove --sync $((${offset%+*} + 400)) $((${offset#*+} + 300)) click 1
}
# any_shown COLOUR...: whether the colours that check_picture found include one of
# those named.
any_shown() {
  local colour
  for colour; do [ -z "${shown[$colour]:-}" ] || return 0; done
  return 1
}
# check_picture SHOT GEOMETRY: the field map shows only its own colours, both signs
# of pressure, the profile line and the black walls and source cells.
check_picture() {
  local -A shown=() field=()
  local colour
  while read -r colour; do shown[$colour]=1; done < <(
    convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- |
      sed -n 's/^ *[0-9]*: *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)[,)].*/\1,\2,\3/p')
  # shellcheck disable=SC2086 # the lists are words
  for colour in $faint_colours $positive_colours $negative_colours $wall_colour \
    $profile_colour; do field[$colour]=1; done
  for colour in "${!shown[@]}"; do
    [ -n "${field[$colour]:-}" ] || fail "the picture in $1 shows $colour, not a field colour"
  done
  # shellcheck disable=SC2086
  any_shown $positive_colours || fail "the picture in $1 shows no positive pressure"
  # shellcheck disable=SC2086
  any_shown $negative_colours || fail "the picture in $1 shows no negative pressure"
  any_shown "$profile_colour" || fail "the picture in $1 shows no profile line"
  any_shown "$wall_colour" || fail "the picture in $1 shows no black walls or sources"
  # The source cells, crossed at most by the one-pixel profile line.
  local offset=${2#*+} cells=${source_cells#*+}
  local black
  black=$(convert "$1" \
    -crop "${source_cells%%+*}+$((${offset%+*} + ${cells%+*}))+$((${offset#*+} + ${cells#*+}))" \
    +repage -fill white +opaque black -format '%[fx:round(100*(1-mean))]' info:)
  [ "$black" -ge 75 ] || fail "the source cells in $1 are not black"
}
