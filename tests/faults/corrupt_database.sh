# Copies of a real igo.db with random bytes changed, cut at random lengths, or
# replaced by something that is no database. d and t must neither crash nor
# hang: they exit 0 with their file, or 1 with a message and the old file kept.
# e must either rebuild the POI tables or exit 1 leaving the file as it was.
source "$(dirname "$0")/lib.sh"

changed=${LUMTRA_CORRUPT_CHANGED:-40}
truncated=${LUMTRA_CORRUPT_TRUNCATED:-20}
seed_random

mkdir "$work/base"
make_old_database "$work/base" 2000 20 500 300
base="$work/base/igo.db"
size=$(stat -c %s "$base")
make_kml "$work/new.kml" 300 3 new
mkdir "$work/reference"
cp "$work/new.kml" "$work/reference/igo.kml"
run_tool "$work/reference" e
run_tool "$work/reference" d
[ "$rc" -eq 0 ] || { fail "the reference encode and decode ($(describe))"; finish; exit 1; }
cp "$work/reference/igo.kml" "$work/new_decoded.kml"

random_below() {  # a random number in 0..$1-1, also for $1 above 32767
  echo $(((RANDOM * 32768 + RANDOM) % $1))
}

# check_copy WHAT FILE: runs d, t and e on a copy of FILE as igo.db.
check_copy() {
  local what=$1 file=$2 dir="$work/trial"
  rm -rf "$dir"
  mkdir "$dir"

  cp "$file" "$dir/igo.db"
  printf 'old kml\r\n' >"$dir/igo.kml"
  run_tool "$dir" d 30
  if expect_sound "$what: decode"; then
    if [ "$rc" -eq 0 ]; then
      # Names read from damaged records may hold any character, so only the
      # frame of the file is checked.
      head -n 1 "$dir/igo.kml" | grep -q '^<?xml' && [ "$(tail -c 8 "$dir/igo.kml")" = $'</kml>\r' ] \
        && pass || fail "$what: decode wrote an incomplete igo.kml"
    else
      [ "$(cat "$dir/igo.kml")" = $'old kml\r' ] && pass || fail "$what: the failed decode replaced igo.kml"
    fi
  fi

  cp "$file" "$dir/igo.db"
  printf 'old gpx\r\n' >"$dir/igo.gpx"
  run_tool "$dir" t 30
  if expect_sound "$what: track export"; then
    if [ "$rc" -eq 0 ]; then
      xmllint --noout "$dir/igo.gpx" 2>/dev/null && pass || fail "$what: track export wrote a GPX that is not well-formed"
    else
      [ "$(cat "$dir/igo.gpx")" = $'old gpx\r' ] && pass || fail "$what: the failed track export replaced igo.gpx"
    fi
  fi

  cp "$file" "$dir/igo.db"
  rm -f "$dir/igo.db-journal"
  cp "$work/new.kml" "$dir/igo.kml"
  run_tool "$dir" e 60
  if expect_sound "$what: encode"; then
    if [ "$rc" -eq 0 ]; then
      run_tool "$dir" d 30
      if [ "$rc" -eq 0 ] && cmp -s "$dir/igo.kml" "$work/new_decoded.kml"; then
        pass
      else
        fail "$what: encode succeeded but the POI tables do not hold the new content ($(describe))"
      fi
    else
      [[ "$out" == *"Database error: "* ]] && pass || fail "$what: encode failed without the database message ($(describe))"
      expect_same_file "$what: igo.db after the failed encode" "$file" "$dir/igo.db"
    fi
  fi
}

check_copy "the intact database" "$base"

# Random bytes changed: half of the copies only in the first page (the header
# and the schema), the others anywhere.
for ((i = 0; i < changed; i++)); do
  cp "$base" "$work/copy.db"
  span=$size
  [ $((i % 2)) -eq 0 ] && span=4096
  count=$((1 + RANDOM % 16))
  for ((k = 0; k < count; k++)); do
    offset=$(random_below "$span")
    printf "\\x$(printf %02x $((RANDOM % 256)))" | dd of="$work/copy.db" bs=1 seek="$offset" conv=notrunc status=none
  done
  check_copy "copy $i with $count bytes changed in the first $span" "$work/copy.db"
done

# Cut at random lengths, and at the lengths that matter: nothing, inside the
# 100-byte header, one page.
for length in 0 1 16 99 100 4096 $(for ((i = 0; i < truncated; i++)); do random_below "$size"; done); do
  head -c "$length" "$base" >"$work/copy.db"
  check_copy "copy cut to $length of $size bytes" "$work/copy.db"
done

# Files that are no database at all.
head -c 20000 /dev/urandom >"$work/random.db"
check_copy "random bytes" "$work/random.db"
check_copy "a KML file" "$work/new.kml"
{ printf 'SQLite format 3\0'; head -c 8000 /dev/urandom; } >"$work/header.db"
check_copy "a database header followed by random bytes" "$work/header.db"
finish
