#!/usr/bin/env bash
# End to end under a real X server: starts the built program against
# timelog-sim under Xvfb and drives it with key presses as a user would.
# Usage: e2e_xvfb.sh BIN_DIR LSAN_SUPPRESSIONS
set -uo pipefail
bin=$1
supp=${2:-}

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() { # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok: $what"
  else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.2
  done
}

# A private X server on a free display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 test -s "$work/display" || { echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset http_proxy HTTP_PROXY all_proxy ALL_PROXY
[ -n "$supp" ] && export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"

# The service.
"$bin/timelog-sim" --port 0 --activity-seconds 0 >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
wait_for 20 grep -q '^listening on ' "$work/sim.out" || { echo "FAILED: timelog-sim did not start"; exit 1; }
url=$(sed -n 's/^listening on //p' "$work/sim.out" | head -n 1)
requests() { curl -s "$url/_sim/requests"; }
count_of() { requests | grep -o "\"line\": *\"$1" | wc -l; }
# True once more than $2 requests start with $1 (read anew at every try).
count_above() { [ "$(count_of "$1")" -gt "$2" ]; }
posts() { curl -s "$url/_sim/posts"; }

# The program in a folder of its own, its settings file beside it.
app=$work/app
mkdir "$app"
cp "$bin/wrenlet" "$app/"
printf '[Service]\r\nApiBaseUrl=%s\r\nSiteBaseUrl=%s/\r\n[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n' \
  "$url" "$url" >"$app/wrenlet.ini"
"$app/wrenlet" >"$work/wrenlet.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^Wrenlet Ver0\.61$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
check "the main window appears" wait_for 60 find_window
focus() { xdotool windowfocus --sync "$wid" >/dev/null 2>&1; }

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
[ -n "$pw" ] && xdotool windowfocus --sync "$pw" key Escape >/dev/null 2>&1
check "Esc closes them" wait_for 20 sh -c "! xdotool search --onlyvisible --name '^設定\$' >/dev/null 2>&1"

focus; xdotool key alt+f
sleep 0.5
xdotool key x
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
check "終了(&X) ends the program" wait_for 30 ended
wait "$app_pid"; rc=$?
check "the program exits cleanly" test "$rc" -eq 0
check "the INI holds the scrambled password" grep -q '^PasswordC=' "$app/wrenlet.ini"
check "the INI holds the placement" grep -q '^\[FormMain\]' "$app/wrenlet.ini"
check "the INI keeps the service address" grep -q "^ApiBaseUrl=$url" "$app/wrenlet.ini"

if [ $failed -ne 0 ]; then
  echo "--- program output"; cat "$work/wrenlet.log"
fi
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
