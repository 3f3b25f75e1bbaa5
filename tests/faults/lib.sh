# Helpers shared by the fault scripts; sourced, never run. Each script is run
# by CTest as: bash <script> <path of lumtra>, and works in a directory of its
# own that is removed at the end.
set -euo pipefail

lumtra=$(readlink -f "${1:?usage: $0 path/to/lumtra}")
[ -x "$lumtra" ] || { echo "not a program: $lumtra" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lumtra-faults.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
checks=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

pass() {
  checks=$((checks + 1))
}

# finish: the script's last line; its exit status is the verdict.
finish() {
  echo "$(basename "$0" .sh): $checks checks passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# run_tool DIR LETTER [SECONDS]: runs lumtra in DIR under a time limit.
# Sets rc (124 when it hung, 128+N when signal N ended it) and out (its
# standard output); its standard error goes to $work/stderr.
run_tool() {
  local dir=$1 letter=$2 limit=${3:-60}
  set +e
  out=$(cd "$dir" && timeout -k 5 "$limit" "$lumtra" "$letter" 2>"$work/stderr")
  rc=$?
  set -e
}

# run_traced DIR LETTER SIGNAL CALL N [PATH]: runs lumtra under strace, which
# sends SIGNAL when the program enters its N-th CALL (only calls on PATH
# count when PATH is given). Sets rc and out as run_tool does.
run_traced() {
  local dir=$1 letter=$2 signal=$3 call=$4 n=$5 path=${6:-}
  local filter=()
  [ -z "$path" ] || filter=(-P "$path")
  set +e
  # LeakSanitizer cannot work in a traced process; the untraced runs of the
  # sanitizer build still look for leaks.
  out=$(cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    timeout -k 5 300 strace -o /dev/null "${filter[@]}" -e trace="$call" \
    -e inject="$call:signal=$signal:when=$n" "$lumtra" "$letter" 2>"$work/stderr")
  rc=$?
  set -e
}

# describe: the last run's outcome, for messages.
describe() {
  local text=${out:0:300}
  echo "exit $rc, output: ${text//$'\n'/|}; stderr: $(head -c 300 "$work/stderr" | tr '\n' '|')"
}

# expect_sound WHAT: the last run neither crashed nor hung, and a failure
# came with a message.
expect_sound() {
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 1 ]; then
    fail "$1: crashed or hung ($(describe))"
    return 1
  fi
  if [ "$rc" -eq 1 ] && [ -z "$out" ]; then
    fail "$1: failed without a message ($(describe))"
    return 1
  fi
  pass
}

# expect_failure WHAT TEXT: the last run exited 1 and its output holds TEXT.
expect_failure() {
  if [ "$rc" -ne 1 ] || [[ "$out" != *"$2"* ]]; then
    fail "$1: expected exit 1 with \"$2\" ($(describe))"
    return 1
  fi
  pass
}

# expect_same_file WHAT EXPECTED ACTUAL
expect_same_file() {
  if ! cmp -s "$2" "$3"; then
    fail "$1: $3 differs from $2"
    return 1
  fi
  pass
}

# expect_only_files WHAT DIR NAME...: nothing else is in DIR.
expect_only_files() {
  local what=$1 dir=$2
  shift 2
  local expected actual
  expected=$(printf '%s\n' "$@" | sort)
  actual=$(cd "$dir" && ls -A | sort)
  [ "$expected" = "$actual" ] && pass || fail "$what: the directory holds $(echo $actual), expected $(echo $expected)"
}

# make_kml FILE PLACEMARKS FOLDERS PREFIX: a KML file in the decoder's layout
# (CR LF lines) with the placemarks spread evenly over the folders. Names and
# descriptions carry PREFIX, accents and escaped characters.
make_kml() {
  awk -v total="$2" -v folders="$3" -v prefix="$4" 'BEGIN {
    ORS = "\r\n"
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<kml xmlns=\"http://earth.google.com/kml/2.0\">"
    print "<Folder>"
    print "<name>iGO POI</name>"
    per = int((total + folders - 1) / folders)
    n = 0
    for (f = 0; f < folders && n < total; f++) {
      print "  <Folder>"
      printf "    <name>%s grupo %d &amp; caf\303\251</name>\r\n", prefix, f
      for (k = 0; k < per && n < total; k++) {
        print "    <Placemark>"
        printf "      <name>%s ponto %d</name>\r\n", prefix, n
        printf "      <description>Rua n.\302\272 %d &lt;%s&gt;</description>\r\n", n, prefix
        print "      <Point>"
        printf "        <coordinates>%.6f,%.6f,0</coordinates>\r\n", -9.5 + (n % 1000) * 0.001, 38.5 + int(n / 1000) * 0.001
        print "      </Point>"
        print "    </Placemark>"
        n++
      }
      print "  </Folder>"
    }
    print "</Folder>"
    print "</kml>"
  }' > "$1"
}

# add_tracks DB POINTS: a TRACKS_V1 table with three tracks of POINTS points
# each (12-byte points: time, longitude, latitude), as the navigation software
# leaves it next to the POI tables.
add_tracks() {
  awk -v points="$2" 'function le32(v,  s, i) {
      if (v < 0) v += 4294967296
      s = ""
      for (i = 0; i < 4; i++) { s = s sprintf("%02X", v % 256); v = int(v / 256) }
      return s
    }
    BEGIN {
      print "CREATE TABLE IF NOT EXISTS TRACKS_V1( ID INTEGER NOT NULL, F1 INTEGER, F2 INTEGER, HDR BLOB, DATA BLOB, CONSTRAINT TRACKS_V1_PK PRIMARY KEY (ID) );"
      for (t = 1; t <= 3; t++) {
        data = ""
        for (k = 0; k < points; k++)
          data = data le32(1600000000 + t * 100000 + k * (k % 7 == 0 ? 5 : 1)) le32(-76663488 + k * 97) le32(324639136 - k * 89)
        printf "INSERT INTO TRACKS_V1 (F1, F2, HDR, DATA) VALUES (%d, 0, NULL, X'\''%s'\'');\n", t, data
      }
    }' | sqlite3 "$1"
}

# seed_random: seeds $RANDOM from LUMTRA_FAULT_SEED, or from the clock, and
# prints the seed, so that a failed run can be repeated with the same moments.
seed_random() {
  seed=${LUMTRA_FAULT_SEED:-$(date +%s)}
  RANDOM=$seed
  echo "seed $seed (LUMTRA_FAULT_SEED repeats a run)"
}

# make_old_database DIR PLACEMARKS FOLDERS TRACKPOINTS [SECONDS]: igo.db in DIR
# as the user has it before a fault: POI tables encoded from a make_kml file
# of the old content (left in DIR as igo.kml), then tracks of TRACKPOINTS
# points (0: no track table). A failed encode ends the script: nothing else
# can be checked without that database.
make_old_database() {
  local dir=$1 placemarks=$2 folders=$3 trackpoints=$4 limit=${5:-60}
  make_kml "$dir/igo.kml" "$placemarks" "$folders" old
  run_tool "$dir" e "$limit"
  [ "$rc" -eq 0 ] || { fail "encoding the old content ($(describe))"; finish; exit 1; }
  [ "$trackpoints" -eq 0 ] || add_tracks "$dir/igo.db" "$trackpoints"
}

# table_dump DB TABLE: every row of TABLE as text, blobs in hex.
table_dump() {
  sqlite3 "$1" "SELECT ID, F1, F2, hex(HDR), hex(DATA) FROM $2 ORDER BY ID;"
}
