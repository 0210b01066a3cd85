# Checks of the window that need a real X server and a window manager: the
# paced speeds, the picture's menu and the error report. Sourced after
# scripts/desktop-session.sh, by scripts/check-package (on the installed program)
# and scripts/check-window (on a build), once read_window_facts has read the
# window's facts.

# check_paced_speeds PROGRAM: the paced-speed check program measures each speed
# in its own window and fails when a rate misses by more than 10 % or uses too
# much of a core; its figures are printed.
check_paced_speeds() {
  step "under openbox: the paced speeds against their rates, and the processor they use"
  "$1" || fail "a paced speed missed its rate or used too much of a core (figures above)"
}

# popup_menus: the ids of the program's menus on the screen: windows of the
# root's own that the window manager leaves alone (override-redirect), shown,
# and of the program's class.
popup_menus() {
  local id info
  for id in $(xwininfo -root -children | awk -v class="\"$window_class\")" '$1 ~ /^0x/ && index($0, class) {print $1}'); do
    info=$(xwininfo -id "$id")
    grep -q 'Override Redirect State: yes' <<<"$info" &&
      grep -q 'Map State: IsViewable' <<<"$info" && echo "$id"
  done
  return 0
}
menu_shown() { [ -n "$(popup_menus)" ]; }
menu_gone() { [ -z "$(popup_menus)" ]; }

# check_picture_menu WINDOW PICTURE SHOTS: the picture's menu opens from the right
# button on the picture and from Shift+F10 with the focus on a control, and
# Escape closes it.
check_picture_menu() {
  local window=$1 picture=$2 offset=${2#*+}
  step "under openbox: the picture's menu from the right button and from Shift+F10"
  xdotool mousemove --sync $((${offset%+*} + 200)) $((${offset#*+} + 150)) click 3
  wait_for 10 "the picture's menu to open from the right button" menu_shown
  take_shot "$3/menu-right-button.png"
  xdotool key Escape
  wait_for 10 "the menu to close on Escape" menu_gone
  xdotool windowactivate --sync "$window" key shift+F10
  wait_for 10 "the picture's menu to open from Shift+F10" menu_shown
  take_shot "$3/menu-shift-f10.png"
  xdotool key Escape
  wait_for 10 "the menu to close on Escape" menu_gone
}

# The report is a managed window titled with the window's class; a menu bears that
# name too, but the window manager leaves it alone, so it has no frame.
error_box() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$window_class\$" 2>/dev/null); do
    xwininfo -id "$id" | grep -q 'Override Redirect State: no' && { echo "$id"; return; }
  done
  return 0
}
error_box_shown() { [ -n "$(error_box)" ]; }

# window_state_has WINDOW STATE: whether the window manager lists the state among
# the window's _NET_WM_STATE.
window_state_has() { x_property "$1" _NET_WM_STATE | grep -q "_NET_WM_STATE_$2"; }

# check_error_box WINDOW SHOTS: tube width 2 makes the field grow until a value
# overflows; the report that follows is titled with the class, and its hints
# give it one size, so that nothing offers to resize or maximise it.
#
# Openbox keeps every title-bar button that lies between one it shows and the title
# in its place and draws it disabled, so with a minimise button the report's frame
# still has a maximise button, which the default theme draws as if it were enabled.
# So the check asks openbox to maximise the report both as that button does and as a
# double click on the title bar does, and finds its size unchanged. The window
# manager handles a window's requests in the order they come: once a later request
# to keep the report above others shows in its state, the ones before it have been
# handled.
check_error_box() {
  local window=$1 x y width height box hints group_left group_top group_width
  step "under openbox: the overflow at tube width 2 and its report's hints"
  read -r x y width height < <(client_geometry "$window")
  read -r group_left group_top group_width _ <<<"$control_RadioGroup1"
  # The item "2" of "Tube width", the third of its four columns.
  xdotool mousemove --sync $((x + group_left + group_width * 2 / 4 + 8)) $((y + group_top + 26)) \
    click 1
  wait_for 120 "the overflow's report" error_box_shown
  box=$(error_box)
  take_shot "$2/error-box.png"
  hints=$(xprop -id "$box" WM_NORMAL_HINTS)
  local least most
  least=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  most=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  [ -n "$least" ] && [ "$least" = "$most" ] ||
    fail "the report's least size ($least) and largest size ($most) differ: it can be resized"
  if x_property "$box" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE; then
    fail "the window manager offers to maximise the report"
  fi

  local before top
  before=$(client_geometry "$box")
  read -r x y width height <<<"$before"
  read -r _ _ top _ < <(frame_extents "$box")
  wmctrl -i -r "$box" -b add,maximized_vert,maximized_horz
  xdotool mousemove --sync $((x + width / 2)) $((y - top / 2)) click --repeat 2 --delay 80 1
  wmctrl -i -r "$box" -b add,above
  wait_for 10 "the window manager to handle the requests to the report" window_state_has "$box" ABOVE
  window_state_has "$box" MAXIMIZED && fail "the window manager maximised the report"
  [ "$(client_geometry "$box")" = "$before" ] ||
    fail "the report changed its size or place when asked to maximise: $before, then $(client_geometry "$box")"
  xdotool windowactivate --sync "$box" key Return
  wait_for 10 "the report to close on Return" eval '! error_box_shown'
}

# check_menu_and_report PROGRAM SHOTS: starts the program under the window manager
# that runs, holds it, checks the picture's menu, runs it on into the overflow at
# tube width 2, checks the report and closes the window.
check_menu_and_report() {
  local window picture
  start_program "$work/menu-and-report.err" "$1"
  window=$(wait_for_window "$window_title")
  picture=$(wait_for_moving_picture "$2/menu-running")
  click_picture "$picture"
  wait_for_still_picture "$picture" "$2/menu-held"
  check_picture_menu "$window" "$picture" "$2"
  click_picture "$picture"
  check_error_box "$window" "$2"
  wmctrl -i -c "$window"
  wait_for_program_end 20
  [ "$program_status" = 0 ] || fail "the program ended with status $program_status"
}
