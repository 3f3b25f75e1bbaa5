# Another connection holds a lock on igo.db. The encoder must fail with its
# database message and leave igo.db as it was; the decoder and the track export
# must fail with theirs and leave the files they would have replaced.
source "$(dirname "$0")/lib.sh"

dir="$work/db"
mkdir "$dir"
make_old_database "$dir" 500 5 50
make_kml "$work/new.kml" 800 4 new
cp "$dir/igo.db" "$work/before.db"

# hold SQL...: another connection runs SQL on igo.db and keeps its
# transaction open until release; the lock is there when hold returns.
holder_pid=""
hold() {
  mkfifo "$work/holder.in"
  sqlite3 "$dir/igo.db" <"$work/holder.in" >"$work/holder.out" 2>&1 &
  holder_pid=$!
  exec 3>"$work/holder.in"
  printf '%s\n' "$@" ".print held" >&3
  local tries=0
  until grep -q held "$work/holder.out" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 500 ] || { fail "the other connection did not take its lock: $(cat "$work/holder.out")"; return 1; }
    sleep 0.01
  done
}
release() {
  printf 'ROLLBACK;\n.quit\n' >&3
  exec 3>&-
  wait "$holder_pid" || true
  rm -f "$work/holder.in"
}

busy="Database error: database is locked (code 5)"

# A write lock (RESERVED): the encoder cannot even drop its tables.
hold "BEGIN IMMEDIATE;"
cp "$work/new.kml" "$dir/igo.kml"
run_tool "$dir" e
expect_failure "encode under a write lock" "$busy; igo.db was not changed"
release
expect_same_file "igo.db after the encode under a write lock" "$work/before.db" "$dir/igo.db"

# A reader in a transaction (SHARED): every row is written, but the commit
# cannot get its exclusive lock; the whole transaction must be rolled back.
hold "BEGIN;" "SELECT count(*) FROM WPOILABEL_V1;"
run_tool "$dir" e
expect_failure "encode while a reader holds the file" "$busy; igo.db was not changed"
release
expect_same_file "igo.db after the encode against a reader" "$work/before.db" "$dir/igo.db"
[ ! -e "$dir/igo.db-journal" ] || fail "a journal was left after the failed commit"

# An exclusive lock: nothing can be read.
printf 'old kml\r\n' >"$dir/igo.kml"
printf 'old gpx\r\n' >"$dir/igo.gpx"
cp "$dir/igo.kml" "$work/before.kml"
cp "$dir/igo.gpx" "$work/before.gpx"
hold "PRAGMA locking_mode = EXCLUSIVE;" "BEGIN EXCLUSIVE;"
run_tool "$dir" d
expect_failure "decode under an exclusive lock" "$busy"
expect_same_file "igo.kml after the decode under an exclusive lock" "$work/before.kml" "$dir/igo.kml"
run_tool "$dir" t
expect_failure "track export under an exclusive lock" "$busy"
expect_same_file "igo.gpx after the track export under an exclusive lock" "$work/before.gpx" "$dir/igo.gpx"
cp "$work/new.kml" "$dir/igo.kml"
run_tool "$dir" e
# The database cannot even be opened here, so the message is the one of a
# failed open, which every command shares.
expect_failure "encode under an exclusive lock" "$busy"
release
expect_same_file "igo.db after the encode under an exclusive lock" "$work/before.db" "$dir/igo.db"
leftovers=$(cd "$dir" && ls -A | grep -v -x -e igo.db -e igo.kml -e igo.gpx || true)
[ -z "$leftovers" ] || fail "files left behind in the working directory: $leftovers"

# Once the lock is gone the same commands succeed.
run_tool "$dir" e
[ "$rc" -eq 0 ] && pass || fail "encode after the lock was released ($(describe))"
run_tool "$dir" d
[ "$rc" -eq 0 ] && pass || fail "decode after the lock was released ($(describe))"
finish
