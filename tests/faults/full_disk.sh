# No file may grow past a limit (ulimit -f in a child shell, SIGXFSZ ignored,
# so that a write fails with EFBIG as on a full disk). Every command must exit
# 1 with its message, and no half-written file may replace a whole one.
source "$(dirname "$0")/lib.sh"

# run_limited DIR LETTER KIB: run_tool with files limited to KIB kibibytes.
run_limited() {
  local dir=$1 letter=$2 kib=$3
  set +e
  out=$(cd "$dir" && trap '' XFSZ && ulimit -f "$kib" && exec timeout -k 5 120 "$lumtra" "$letter" 2>"$work/stderr")
  rc=$?
  set -e
}


dir="$work/db"
mkdir "$dir"
make_old_database "$dir" 5000 10 3000 300
cp "$dir/igo.db" "$work/before.db"
db_kib=$(( ($(stat -c %s "$dir/igo.db") + 1023) / 1024 ))

# Decode: igo.kml (about 1.5 MB) cannot be written whole.
printf 'old kml\r\n' >"$dir/igo.kml"
cp "$dir/igo.kml" "$work/before.kml"
run_limited "$dir" d 64
expect_failure "decode with files limited to 64 KiB" "Unable to write igo.kml"
expect_same_file "igo.kml after the failed decode" "$work/before.kml" "$dir/igo.kml"
expect_only_files "after the failed decode" "$dir" igo.db igo.kml

# Track export: igo.gpx (about 1 MB) cannot be written whole.
printf 'old gpx\r\n' >"$dir/igo.gpx"
cp "$dir/igo.gpx" "$work/before.gpx"
run_limited "$dir" t 64
expect_failure "track export with files limited to 64 KiB" "Unable to write igo.gpx"
expect_same_file "igo.gpx after the failed export" "$work/before.gpx" "$dir/igo.gpx"
expect_only_files "after the failed export" "$dir" igo.db igo.kml igo.gpx
expect_same_file "igo.db after the failed decode and export" "$work/before.db" "$dir/igo.db"

# Encode: 100,000 placemarks need far more room than the old database. With the
# limit below the database's size neither the journal nor the file can take
# the change; with it a little above, the journal fits but the file cannot grow.
make_kml "$work/new.kml" 100000 50 new
for kib in 16 $((db_kib / 2)) $((db_kib + 64)) $((db_kib * 3)); do
  cp "$work/new.kml" "$dir/igo.kml"
  run_limited "$dir" e "$kib"
  expect_failure "encode with files limited to $kib KiB (database $db_kib KiB)" "; igo.db was not changed"
  [[ "$out" == *"Database error: "* ]] && pass || fail "encode limited to $kib KiB: no database message ($(describe))"
  expect_same_file "igo.db after the encode limited to $kib KiB" "$work/before.db" "$dir/igo.db"
  expect_only_files "after the encode limited to $kib KiB" "$dir" igo.db igo.kml igo.gpx
done
integrity=$(sqlite3 "$dir/igo.db" "PRAGMA integrity_check")
[ "$integrity" = ok ] && pass || fail "integrity check after the failed encodes: $integrity"

# Without the limit the same commands succeed.
run_tool "$dir" e 300
[ "$rc" -eq 0 ] && pass || fail "encode without a limit ($(describe))"
run_tool "$dir" d 300
[ "$rc" -eq 0 ] && pass || fail "decode without a limit ($(describe))"
finish
