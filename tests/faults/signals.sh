# SIGINT, SIGTERM and SIGHUP (Ctrl-C, a kill, a closed terminal) at chosen
# moments of an encode of 100,000 placemarks over a database that holds other
# content, and of a decode and a track export of that database. Every trial
# must end with exit 1 and the line "Interrupted; <file> was not changed",
# leave no journal and no temporary file, and leave igo.db (copied alone, as
# a user copies it to the device) and the earlier igo.kml or igo.gpx as they
# were, byte for byte.
#
# Most moments are hit exactly: strace delivers the signal when the program
# makes its n-th call of a given kind (a read of igo.kml, a line of output, a
# block of the output file, a read of the database). The moment inside the
# parse is timed instead, as no call of the system happens there.
source "$(dirname "$0")/lib.sh"

# Background jobs of a script would otherwise start with SIGINT ignored, and
# the tool keeps a signal ignored that it was started with.
set -m

placemarks=${LUMTRA_SIGNAL_PLACEMARKS:-100000}

if ! strace -o /dev/null -e trace=write -e inject=write:signal=TERM:when=1000 true >/dev/null 2>&1; then
  echo "SKIP: strace cannot trace programs here"
  exit 0
fi

# The database as the user has it: POI tables of an earlier encode, tracks,
# and a table of the navigation software.
mkdir "$work/base"
make_old_database "$work/base" 3000 12 20000 300
sqlite3 "$work/base/igo.db" "CREATE TABLE OTHER_V1 (K TEXT, V BLOB); INSERT INTO OTHER_V1 VALUES ('a', X'00FF');"
cp "$work/base/igo.db" "$work/old.db"
{
  table_dump "$work/old.db" WPOIGLOUP_V1
  table_dump "$work/old.db" WPOILABEL_V1
  table_dump "$work/old.db" TRACKS_V1
  sqlite3 "$work/old.db" "SELECT * FROM OTHER_V1"
} >"$work/old.dump"
make_kml "$work/new.kml" "$placemarks" 100 new

# A whole encode once, timed to its first line of output (the end of reading
# and parsing); its lines are what the traced runs count.
mkdir "$work/reference"
cp "$work/old.db" "$work/reference/igo.db"
cp "$work/new.kml" "$work/reference/igo.kml"
start=${EPOCHREALTIME/./}
first=""
: >"$work/reference.out"
while IFS= read -r line; do
  [ -n "$first" ] || first=${EPOCHREALTIME/./}
  printf '%s\n' "$line" >>"$work/reference.out"
done < <(cd "$work/reference" && "$lumtra" e 2>"$work/stderr")
[ -n "$first" ] || { fail "the reference encode printed nothing"; finish; exit 1; }
parse_us=$((first - start))
lines=$(wc -l <"$work/reference.out")
middle_line=$(grep -n -x "SerializePoi($((placemarks / 2 / 1000 * 1000))/$placemarks)" "$work/reference.out" | cut -d: -f1)
[ -n "$middle_line" ] || { fail "the reference encode has no progress line half-way"; finish; exit 1; }
new_labels=$(sqlite3 "$work/reference/igo.db" "SELECT count(*) FROM WPOILABEL_V1")
[ "$new_labels" -eq "$placemarks" ] || { fail "the reference encode stored $new_labels labels"; finish; exit 1; }
echo "reading and parsing take $((parse_us / 1000)) ms; $lines lines of output"

# expect_database_kept WHAT DIR: no journal beside igo.db, and igo.db on its
# own is whole and as it was.
expect_database_kept() {
  local what=$1 dir=$2
  [ ! -e "$dir/igo.db-journal" ] && pass || fail "$what: a journal was left beside igo.db"
  rm -rf "$work/alone"
  mkdir "$work/alone"
  cp "$dir/igo.db" "$work/alone/igo.db"
  local integrity
  integrity=$(sqlite3 "$work/alone/igo.db" "PRAGMA integrity_check" 2>&1 || true)
  [ "$integrity" = ok ] && pass || { fail "$what: igo.db alone fails its integrity check: ${integrity:0:300}"; return 1; }
  {
    table_dump "$work/alone/igo.db" WPOIGLOUP_V1
    table_dump "$work/alone/igo.db" WPOILABEL_V1
    table_dump "$work/alone/igo.db" TRACKS_V1
    sqlite3 "$work/alone/igo.db" "SELECT * FROM OTHER_V1"
  } >"$work/alone.dump" 2>&1
  cmp -s "$work/old.dump" "$work/alone.dump" && pass || fail "$what: igo.db alone does not hold the old tables"
  expect_same_file "$what: igo.db" "$work/old.db" "$dir/igo.db" || true
}


# run_timed DIR LETTER SIGNAL MICROSECONDS: starts lumtra, waits until it
# handles SIGNAL, and sends it that much later. Sets rc and out.
run_timed() {
  local dir=$1 letter=$2 signal=$3 delay_us=$4
  local bit=$(($(kill -l "$signal") - 1))
  (cd "$dir" && exec "$lumtra" "$letter" >"$work/out" 2>"$work/stderr") &
  local pid=$! tries=0 caught=0
  while [ "$tries" -lt 3000 ]; do
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$lumtra" ]; then
      caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || echo 0)
      (((0x${caught:-0} >> bit) & 1)) && break
    fi
    tries=$((tries + 1))
    sleep 0.005
  done
  sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
  kill "-$signal" "$pid" 2>/dev/null || true
  set +e
  wait "$pid"
  rc=$?
  set -e
  out=$(cat "$work/out")
}

trial="$work/trial"
new_trial() {
  rm -rf "$trial"
  mkdir "$trial"
  cp "$work/old.db" "$trial/igo.db"
}

# Encode: each signal at each moment.
#   read    when igo.kml is read
#   parse   at a random moment of the parse, before the walk prints its first line
#   middle  at the progress line half-way through the rows (the cache has
#           spilled into igo.db by then)
#   commit  at the last progress line, with the last rows and the commit ahead
for signal in INT TERM HUP; do
  for moment in read parse middle commit; do
    new_trial
    cp "$work/new.kml" "$trial/igo.kml"
    what="encode, SIG$signal at the $moment"
    case $moment in
      read) run_traced "$trial" e "$signal" read 1 igo.kml ;;
      parse) run_timed "$trial" e "$signal" $(((RANDOM * 32768 + RANDOM) % (parse_us * 6 / 10 + 1))) ;;
      middle) run_traced "$trial" e "$signal" write "$middle_line" ;;
      commit) run_traced "$trial" e "$signal" write "$lines" ;;
    esac
    expect_failure "$what" "Interrupted; igo.db was not changed" || continue
    expect_database_kept "$what" "$trial" || true
    expect_only_files "$what" "$trial" igo.db igo.kml || true
  done
done

# Decode and track export of the database that the reference encode made:
# each signal while the database is read and while the file is written (the
# output goes out in blocks of 1 MiB).
cp "$work/reference/igo.db" "$work/old.db"
{
  table_dump "$work/old.db" WPOIGLOUP_V1
  table_dump "$work/old.db" WPOILABEL_V1
  table_dump "$work/old.db" TRACKS_V1
  sqlite3 "$work/old.db" "SELECT * FROM OTHER_V1"
} >"$work/old.dump"
printf 'old kml\r\n' >"$work/old.kml"
printf 'old gpx\r\n' >"$work/old.gpx"
for signal in INT TERM HUP; do
  for letter in d t; do
    file=igo.kml
    [ "$letter" = d ] || file=igo.gpx
    for moment in reading writing; do
      new_trial
      cp "$work/old.kml" "$trial/igo.kml"
      cp "$work/old.gpx" "$trial/igo.gpx"
      what="$letter, SIG$signal while $moment"
      case $moment in
        reading) run_traced "$trial" "$letter" "$signal" pread64 20 igo.db ;;
        writing) run_traced "$trial" "$letter" "$signal" write 2 ;;
      esac
      expect_failure "$what" "Interrupted; $file was not changed" || continue
      expect_same_file "$what: igo.kml" "$work/old.kml" "$trial/igo.kml" || true
      expect_same_file "$what: igo.gpx" "$work/old.gpx" "$trial/igo.gpx" || true
      expect_database_kept "$what" "$trial" || true
      expect_only_files "$what" "$trial" igo.db igo.kml igo.gpx || true
    done
  done
done

# Standard output closed early (lumtra e | head -1): the lines that follow
# cannot be written, and the encode still goes on to its end.
cp "$work/base/igo.db" "$work/old.db"
new_trial
cp "$work/new.kml" "$trial/igo.kml"
set +e
(cd "$trial" && timeout -k 5 300 "$lumtra" e 2>"$work/stderr"; echo $? >"$work/rc") | head -1 >/dev/null
set -e
rc=$(cat "$work/rc")
labels=$(sqlite3 "$trial/igo.db" "SELECT count(*) FROM WPOILABEL_V1" 2>&1 || true)
[ "$rc" -eq 0 ] && [ "$labels" = "$placemarks" ] && pass ||
  fail "encode into a closed pipe: exit $rc, $labels labels stored ($(head -c 300 "$work/stderr"))"

# A run started with SIGHUP ignored (nohup) is meant to outlive its terminal.
new_trial
cp "$work/new.kml" "$trial/igo.kml"
(trap '' HUP && cd "$trial" && exec "$lumtra" e >"$work/out" 2>"$work/stderr") &
pid=$!
until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$lumtra" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
kill -HUP "$pid" 2>/dev/null || true
set +e
wait "$pid"
rc=$?
set -e
labels=$(sqlite3 "$trial/igo.db" "SELECT count(*) FROM WPOILABEL_V1" 2>&1 || true)
[ "$rc" -eq 0 ] && [ "$labels" = "$placemarks" ] && pass ||
  fail "encode started with SIGHUP ignored: exit $rc, $labels labels stored"
finish
