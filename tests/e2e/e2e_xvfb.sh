#!/usr/bin/env bash
# End to end under a real X server: starts the built program against
# timelog-sim under Xvfb and drives it with key presses as a user would.
# Usage: e2e_xvfb.sh BIN_DIR LSAN_SUPPRESSIONS
. "$(dirname "$0")/e2e_common.sh" "$1" "${2:-}"
posts() { curl -s "$url/_sim/posts"; }

# The program in a folder of its own, its settings file beside it.
app=$work/app
start_app "$app"
check "the main window appears" wait_for 60 find_window
check "the window manager sees the main window's own caption" test "$(net_name "$wid")" = "Wrenlet Ver0.61"

check "start-up fetches the timeline" wait_for 60 count_above 'GET /friends_msg.asp' 0
check "the direct messages follow" wait_for 60 count_above 'GET /direct_msg.asp' 0
check "the user record is fetched" wait_for 60 count_above 'GET /show.asp' 0

before=$(count_of 'GET /friends_msg.asp')
focus; xdotool key ctrl+r
check "Ctrl+R refreshes the timeline" wait_for 30 count_above 'GET /friends_msg.asp' "$before"

focus; xdotool key ctrl+shift+s
sleep 0.3
xdotool type --delay 30 "hello from e2e"
before=$(count_of 'GET /friends_msg.asp')
xdotool key Return
check "Enter sends the status with the signature" wait_for 30 sh -c "curl -s '$url/_sim/posts' | grep -q 'hello from e2e \\*Wr\\*'"
check "it goes out as POST /new.asp" wait_for 5 sh -c "curl -s '$url/_sim/requests' | grep -q 'POST /new.asp'"
check "the timeline is fetched again after the post" wait_for 30 count_above 'GET /friends_msg.asp' "$before"

focus; xdotool key ctrl+p
prefs_open() { xdotool search --onlyvisible --name '^設定$' >/dev/null 2>&1; }
check "Ctrl+P opens the preferences" wait_for 20 prefs_open
pw=$(xdotool search --onlyvisible --name '^設定$' 2>/dev/null | head -n 1)
check "the preferences show exactly their caption" test "$(net_name "$pw")" = "設定"
[ -n "$pw" ] && xdotool windowfocus --sync "$pw" key Escape >/dev/null 2>&1
check "Esc closes them" wait_for 20 sh -c "! xdotool search --onlyvisible --name '^設定\$' >/dev/null 2>&1"

focus; xdotool key alt+f
sleep 0.5
xdotool key x
check "終了(&X) ends the program" wait_for 30 ended
wait "$app_pid"; rc=$?
check "the program exits cleanly" test "$rc" -eq 0
check "the INI holds the scrambled password" grep -q '^PasswordC=' "$app/wrenlet.ini"
check "the INI holds the placement" grep -q '^\[FormMain\]' "$app/wrenlet.ini"
check "the INI keeps the service address" grep -q "^ApiBaseUrl=$url" "$app/wrenlet.ini"

if [ $failed -ne 0 ]; then
  echo "--- program output"; cat "$app/wrenlet.log"
fi
finish
