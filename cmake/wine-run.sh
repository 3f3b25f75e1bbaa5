#!/usr/bin/env bash
# Runs one Windows program of the build under wine, for CTest and for the
# listing of each test program's tests:
#   bash cmake/wine-run.sh env WINEPREFIX=... wine64 program.exe arguments...
# Under load wine now and then fails to start a program: the process ends at
# once with a non-zero code and no output at all (about one start in a few
# thousand on a busy machine). A test program that ran and failed has said
# why (GoogleTest prints its "Running main()" line first, Qt Test its "Start
# testing" line), so such an end is
# taken for a start that did not happen, and the program is started again,
# three starts in all; one that fails silently every time still fails. Any
# other end, and its output, is passed on as it is.
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
notes=""
for attempt in 1 2 3; do
  "$@" >"$out" 2>"$err"
  code=$?
  if [ "$code" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then
    break
  fi
  notes+="wine-run: start $attempt ended with code $code before any output"$'\n'
done
cat "$out"
cat "$err" >&2
printf '%s' "$notes" >&2
exit "$code"
