# SIGKILL at random moments of an encode of 100,000 placemarks over a database
# that holds other content. After every kill the database must pass its
# integrity check and hold either the complete old POI tables or the complete
# new ones, and the track table as it was.
source "$(dirname "$0")/lib.sh"

trials=${LUMTRA_KILL_TRIALS:-50}
placemarks=${LUMTRA_KILL_PLACEMARKS:-100000}
seed_random

# The database as the user has it: POI tables of an earlier encode, tracks,
# and a table of the navigation software that the encoder must not touch.
mkdir "$work/base"
make_old_database "$work/base" 3000 12 400 300
sqlite3 "$work/base/igo.db" "CREATE TABLE OTHER_V1 (K TEXT, V BLOB); INSERT INTO OTHER_V1 VALUES ('a', X'00FF');"
old_groups=$(sqlite3 "$work/base/igo.db" "SELECT count(*) FROM WPOIGLOUP_V1")
old_labels=$(sqlite3 "$work/base/igo.db" "SELECT count(*) FROM WPOILABEL_V1")
{ table_dump "$work/base/igo.db" WPOIGLOUP_V1; table_dump "$work/base/igo.db" WPOILABEL_V1; } > "$work/old.dump"
{ table_dump "$work/base/igo.db" TRACKS_V1; sqlite3 "$work/base/igo.db" "SELECT * FROM OTHER_V1"; } > "$work/other.dump"
make_kml "$work/new.kml" "$placemarks" 100 new

# The complete new content, and how long a whole encode takes here.
mkdir "$work/reference"
cp "$work/base/igo.db" "$work/reference/igo.db"
cp "$work/new.kml" "$work/reference/igo.kml"
start=$(date +%s%N)
run_tool "$work/reference" e 600
duration_ms=$((($(date +%s%N) - start) / 1000000))
[ "$rc" -eq 0 ] || { fail "encoding the new content ($(describe))"; finish; exit 1; }
new_groups=$(sqlite3 "$work/reference/igo.db" "SELECT count(*) FROM WPOIGLOUP_V1")
new_labels=$(sqlite3 "$work/reference/igo.db" "SELECT count(*) FROM WPOILABEL_V1")
run_tool "$work/reference" d 600
[ "$rc" -eq 0 ] || { fail "decoding the new content ($(describe))"; finish; exit 1; }
mv "$work/reference/igo.kml" "$work/new_decoded.kml"
[ "$new_labels" -eq "$placemarks" ] || fail "the reference encode stored $new_labels labels, not $placemarks"
echo "a whole encode takes $duration_ms ms; old $old_groups/$old_labels, new $new_groups/$new_labels groups/labels"

# Kill moments: a third early (start-up, reading and parsing), a third in the
# middle (rows being written, the cache spilling into the file) and a third
# around the end (the commit: journal synced, pages written, journal deleted),
# reaching well past it, since a run under load may take longer than the
# reference did.
outcome_old=0
outcome_rolled_back=0
outcome_new=0
trial_dir="$work/trial"
for ((trial = 0; trial < trials; trial++)); do
  case $((trial % 3)) in
    0) delay_ms=$((RANDOM % (duration_ms * 20 / 100 + 1))) ;;
    1) delay_ms=$((duration_ms * 20 / 100 + RANDOM % (duration_ms * 60 / 100 + 1))) ;;
    2) delay_ms=$((duration_ms * 80 / 100 + RANDOM % (duration_ms * 70 / 100 + 1))) ;;
  esac
  rm -rf "$trial_dir"
  mkdir "$trial_dir"
  cp "$work/base/igo.db" "$trial_dir/igo.db"
  cp "$work/new.kml" "$trial_dir/igo.kml"
  (cd "$trial_dir" && exec "$lumtra" e >/dev/null 2>&1) &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  hot_journal=0
  [ -e "$trial_dir/igo.db-journal" ] && hot_journal=1
  what="trial $trial (kill after $delay_ms ms)"

  # The next user of the file, the decoder, rolls a hot journal back.
  rm -f "$trial_dir/igo.kml"
  run_tool "$trial_dir" d 300
  if [ "$rc" -ne 0 ]; then
    fail "$what: decode after the kill ($(describe))"
    continue
  fi
  integrity=$(sqlite3 "$trial_dir/igo.db" "PRAGMA integrity_check" 2>&1 || true)
  [ "$integrity" = ok ] || { fail "$what: integrity check says: ${integrity:0:300}"; continue; }
  { table_dump "$trial_dir/igo.db" TRACKS_V1; sqlite3 "$trial_dir/igo.db" "SELECT * FROM OTHER_V1"; } > "$work/other.now"
  cmp -s "$work/other.dump" "$work/other.now" || { fail "$what: the other tables changed"; continue; }

  counts=$(sqlite3 "$trial_dir/igo.db" "SELECT (SELECT count(*) FROM WPOIGLOUP_V1) || ' ' || (SELECT count(*) FROM WPOILABEL_V1)" 2>&1 || true)
  if [ "$counts" = "$old_groups $old_labels" ]; then
    { table_dump "$trial_dir/igo.db" WPOIGLOUP_V1; table_dump "$trial_dir/igo.db" WPOILABEL_V1; } > "$work/now.dump"
    if cmp -s "$work/old.dump" "$work/now.dump"; then
      if [ "$hot_journal" -eq 1 ]; then
        outcome_rolled_back=$((outcome_rolled_back + 1))
      else
        outcome_old=$((outcome_old + 1))
      fi
      pass
    else
      fail "$what: the old row counts but not the old rows"
    fi
  elif [ "$counts" = "$new_groups $new_labels" ]; then
    if cmp -s "$work/new_decoded.kml" "$trial_dir/igo.kml"; then
      outcome_new=$((outcome_new + 1))
      pass
    else
      fail "$what: the new row counts but not the new content"
    fi
  else
    fail "$what: the POI tables hold neither the old nor the new content (groups/labels: $counts)"
  fi
done

echo "old content: $outcome_old untouched, $outcome_rolled_back rolled back from a hot journal; new content: $outcome_new"
# The spread of kill moments must have reached both sides of the commit, and
# at least once the inside of the transaction.
[ "$outcome_new" -gt 0 ] || fail "no trial let the encode finish: the kill moments missed the commit"
[ "$((outcome_old + outcome_rolled_back))" -gt 0 ] || fail "no trial killed the encode before its commit"
[ "$outcome_rolled_back" -gt 0 ] || fail "no trial killed the encode inside its transaction"
finish
