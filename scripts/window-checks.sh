# Checks of the window that need a real X server and a window manager: the
# paced speeds, the picture's menu and the error report, the notice of a close
# that waits for the hold, the menu key on the slider, and the window's place on
# a screen too small for it. Sourced after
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
  check_menu_key_on_slider "$window" "$picture" "$2"
  click_picture "$picture"
  check_error_box "$window" "$2"
  wmctrl -i -c "$window"
  wait_for_program_end 20
  [ "$program_status" = 0 ] || fail "the program ended with status $program_status"
}

# menu_at X Y: whether a menu of the program stands with its top-left corner at
# that place on the screen.
menu_at() {
  local id
  for id in $(popup_menus); do
    read -r mx my _ _ < <(client_geometry "$id")
    [ "$mx" = "$1" ] && [ "$my" = "$2" ] && return 0
  done
  return 1
}

# check_menu_key_on_slider WINDOW PICTURE SHOTS: with the focus on the slider, as
# the window opens with it, the Menu key opens the picture's menu at the middle of
# the picture, and no menu of the slider's own.
check_menu_key_on_slider() {
  local window=$1 offset=${2#*+} x y
  step "under openbox: the Menu key on the slider opens the picture's menu"
  x=$((${offset%+*} + 400))
  y=$((${offset#*+} + 200))
  xdotool windowactivate --sync "$window" key Menu
  wait_for 10 "a menu to open from the Menu key" menu_shown
  take_shot "$3/menu-key-on-slider.png"
  [ "$(popup_menus | wc -l)" = 1 ] || fail "the Menu key opened more than one menu"
  wait_for 10 "the picture's menu at the middle of the picture ($x, $y)" menu_at "$x" "$y"
  xdotool key Escape
  wait_for 10 "the menu to close on Escape" menu_gone
}

# check_closing_notice PROGRAM SHOTS: closing the running window keeps it and the
# run, and shows the notice beneath the controls at once; the hold then ends the
# program.
check_closing_notice() {
  local window picture before after
  step "under openbox: closing while running shows that the program ends at the hold"
  start_program "$work/closing.err" "$1"
  window=$(wait_for_window "$title")
  picture=$(wait_for_moving_picture "$2/closing-running")
  read -r _ _ _ before < <(client_geometry "$window")
  wmctrl -i -c "$window"
  wait_for 10 "the window to grow by the closing notice" window_taller_than "$window" "$before"
  read -r _ _ _ after < <(client_geometry "$window")
  take_shot "$2/closing-notice.png"
  program_running || fail "the program ended at the close while running"
  same_picture "$2/closing-running-1.png" "$2/closing-notice.png" "$picture" &&
    fail "the run stopped at the close"
  click_picture "$picture"
  wait_for_program_end 20
  [ "$program_status" = 0 ] || fail "the program ended with status $program_status"
  echo "the window grew from $before to $after pixels high for the notice"
}
window_taller_than() {
  local height
  read -r _ _ _ height < <(client_geometry "$1")
  [ "$height" -gt "$2" ]
}

# check_fits_work_area PROGRAM SHOTS: at scale 2 on a 1280x900 screen the window
# (1634 x 930 device pixels at its own size) would stand mostly off the screen at
# its place; it is moved and made smaller to lie whole within the work area.
check_fits_work_area() {
  local window
  step "under openbox at scale 2 on 1280x900: the window within the work area"
  QT_SCALE_FACTOR=2 start_program "$work/scale2.err" "$1"
  window=$(wait_for_window "$title")
  wait_for 20 "the window within the work area" within_work_area "$window"
  take_shot "$2/scale2-1280x900.png"
  echo "work area $(work_area | tr ' ' ','); window frame $(frame_geometry "$window" | tr ' ' ',')"
  stop_program
}
# work_area: left, top, width and height of the root's _NET_WORKAREA.
work_area() { xprop -root -notype _NET_WORKAREA | sed 's/^.* = //' | tr -d ',' | awk '{print $1, $2, $3, $4}'; }
# frame_geometry WINDOW: left, top, width and height of the window with its frame.
frame_geometry() {
  local x y width height left right top bottom
  read -r x y width height < <(client_geometry "$1")
  read -r left right top bottom < <(frame_extents "$1")
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
within_work_area() {
  local ax ay aw ah fx fy fw fh
  read -r ax ay aw ah < <(work_area)
  read -r fx fy fw fh < <(frame_geometry "$1")
  [ -n "$fh" ] && [ "$fx" -ge "$ax" ] && [ "$fy" -ge "$ay" ] &&
    [ $((fx + fw)) -le $((ax + aw)) ] && [ $((fy + fh)) -le $((ay + ah)) ]
}
