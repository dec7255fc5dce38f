# Shared by the end-to-end scripts: a private Xvfb, timelog-sim, the built
# program copied into a folder of its own, and small waiting helpers.
# Source it with BIN_DIR and LSAN_SUPPRESSIONS as $1 and $2.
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

# start_app DIR: the program in DIR with the demo account; sets app_pid.
start_app() {
  local dir=$1
  mkdir -p "$dir"
  cp "$bin/wrenlet" "$dir/"
  printf '[Service]\r\nApiBaseUrl=%s\r\nSiteBaseUrl=%s/\r\n[Account]\r\nUsername=wren\r\nPassword=wrenpass\r\n' \
    "$url" "$url" >"$dir/wrenlet.ini"
  "$dir/wrenlet" >"$dir/wrenlet.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
}

wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^Wrenlet Ver0\.61$' 2>/dev/null | head -n 1); [ -n "$wid" ]; }
focus() { xdotool windowfocus --sync "$wid" >/dev/null 2>&1; }
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
# The title a window manager shows (_NET_WM_NAME), not Qt's own idea of it.
net_name() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

finish() {
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
}
