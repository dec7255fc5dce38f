#!/usr/bin/env bash
# Ending the program from outside under a real X server: logging out, `kill`
# and Ctrl+C in a terminal (SIGTERM, SIGHUP, SIGINT) save what "終了" saves
# and end it cleanly within a second.
# Usage: e2e_session.sh BIN_DIR LSAN_SUPPRESSIONS
. "$(dirname "$0")/e2e_common.sh" "$1" "${2:-}"

now_ms() { date +%s%3N; }

for sig in TERM INT HUP; do
  app=$work/app-$sig
  start_app "$app"
  check "$sig: the main window appears" wait_for 60 find_window
  check "$sig: the first fetch is made" wait_for 60 count_above 'GET /show.asp' 0
  # A setting changed during the run, saved only at the end: sorting off.
  focus; xdotool key ctrl+alt+s
  sleep 0.5
  sent=$(now_ms)
  kill -s "$sig" "$app_pid"
  wait_for 10 ended
  took=$(( $(now_ms) - sent ))
  wait "$app_pid"; rc=$?
  check "$sig: the program ends with status 0 ($rc)" test "$rc" -eq 0
  check "$sig: it ends within a second (${took} ms)" test "$took" -lt 1000
  check "$sig: the changed setting is saved" grep -q '^EnableSort=0' "$app/wrenlet.ini"
  check "$sig: the password is saved scrambled" grep -q '^PasswordC=' "$app/wrenlet.ini"
  check "$sig: the placement is saved" grep -q '^\[FormMain\]' "$app/wrenlet.ini"
  if [ $failed -ne 0 ]; then
    echo "--- program output"; cat "$app/wrenlet.log"
  fi
  wid=""
done

finish
