#!/usr/bin/env bash
# cmake/wine-run.sh, the launcher of the Windows build's tests: a program that
# ended before any output is started again, at most three starts in all;
# every other end is passed on with its code and output.
set -u
launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A stand-in for wine: fails silently on the first $1 starts, then prints
# "ran" and ends with code $2. Each start is counted in $work/starts.
cat >"$work/program" <<'PROGRAM'
#!/usr/bin/env bash
count=$(( $(cat "$WORK/starts" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$WORK/starts"
[ "$count" -le "$1" ] && exit 1
echo ran
echo "to stderr" >&2
exit "$2"
PROGRAM

# silent failures, final code, expected code, expected starts, expected stdout
check() {
  local silent=$1 final=$2 code=$3 starts=$4 stdout=$5
  rm -f "$work/starts"
  local got
  got=$(WORK=$work bash "$launcher" bash "$work/program" "$silent" "$final" 2>"$work/err")
  local gotCode=$?
  local gotStarts
  gotStarts=$(cat "$work/starts")
  if [ "$gotCode" != "$code" ] || [ "$gotStarts" != "$starts" ] || [ "$got" != "$stdout" ]; then
    echo "FAIL: $silent silent failures, then code $final: code $gotCode, $gotStarts starts, stdout '$got'"
    failures=$((failures + 1))
  fi
  if [ "$got" = ran ] && ! grep -q "to stderr" "$work/err"; then
    echo "FAIL: $silent silent failures, then code $final: the program's stderr was lost"
    failures=$((failures + 1))
  fi
}

check 0 0 0 1 ran   # an ordinary run
check 0 3 3 1 ran   # a failure with output is the program's own: no second start
check 1 0 0 2 ran   # one failed start
check 2 5 5 3 ran   # two failed starts, then the program's own failure
check 3 0 1 3 ""    # three silent failures: the last one is the result

# A program that ends silently with code 0 ran: nothing to start again.
rm -f "$work/starts"
WORK=$work bash "$launcher" bash -c 'echo x >>"$WORK/starts"; exit 0'
if [ $? -ne 0 ] || [ "$(wc -l <"$work/starts")" -ne 1 ]; then
  echo "FAIL: a silent success was started again or failed"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "wine-run: all cases passed"
exit $((failures > 0))
