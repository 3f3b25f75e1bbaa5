# Hostile igo.kml files: the encoder must answer each with a clear message
# (exit 1, igo.db untouched) or a sound result (exit 0, a database that
# decodes), never with a crash or a hang.
source "$(dirname "$0")/lib.sh"

dir="$work/db"
mkdir "$dir"
make_old_database "$dir" 200 2 0
cp "$dir/igo.db" "$work/before.db"

# encode WHAT [SECONDS]: encodes the igo.kml in $dir over the old database and
# checks the outcome is sound; the database is put back afterwards.
encode() {
  local what=$1 limit=${2:-120}
  cp "$work/before.db" "$dir/igo.db"
  run_tool "$dir" e "$limit"
  expect_sound "$what" || return 1
  if [ "$rc" -eq 1 ]; then
    expect_same_file "$what: igo.db after the refusal" "$work/before.db" "$dir/igo.db" || return 1
  else
    # The decoded file is kept as $work/decoded.kml for the caller, and out
    # stays the encoder's.
    local encoded=$out
    mv "$dir/igo.kml" "$work/hostile.kml"
    run_tool "$dir" d "$limit"
    [ "$rc" -eq 0 ] && pass || fail "$what: the encoded database does not decode ($(describe))"
    mv "$dir/igo.kml" "$work/decoded.kml"
    mv "$work/hostile.kml" "$dir/igo.kml"
    rc=0
    out=$encoded
  fi
}

# placemark NAME COORDINATES: one placemark in the decoder's layout.
placemark() {
  printf '<Placemark><name>%s</name><description>d</description><Point><coordinates>%s</coordinates></Point></Placemark>\n' "$1" "$2"
}
head='<?xml version="1.0" encoding="UTF-8"?><kml xmlns="http://earth.google.com/kml/2.0"><Folder><name>iGO POI</name>'
tail='</Folder></kml>'

# repeat TEXT COUNT [SEPARATOR]: TEXT COUNT times.
repeat() {
  awk -v text="$1" -v count="$2" -v separator="${3:-}" 'BEGIN {
    ORS = separator
    for (i = 0; i < count; i++) print text
  }'
}

# Deep nesting: the reader's recursion must stop at its limit.
{ echo "$head"; repeat '<Folder>' 200000; echo; } >"$dir/igo.kml"
encode "200,000 nested folders"
expect_failure "200,000 nested folders" "Parser error: Nesting too deep"
repeat '<a>' 1000000 >"$dir/igo.kml"
encode "1,000,000 nested unclosed elements"
expect_failure "1,000,000 nested unclosed elements" "Parser error: "

# A 100 MB name: cut to what a record holds, with a warning.
{ echo "$head<Folder><name>big</name><Placemark><name>"
  head -c 100000000 /dev/zero | tr '\0' 'n'
  echo "</name><Point><coordinates>1,2,0</coordinates></Point></Placemark></Folder>$tail"; } >"$dir/igo.kml"
encode "a 100 MB name" 300
[ "${#out}" -lt 10000 ] && pass || fail "a 100 MB name: the messages take ${#out} bytes"
if [ "$rc" -eq 0 ]; then
  name=$(grep -a -o '<name>nnn*</name>' "$work/decoded.kml" | head -n 1)
  [ "${#name}" -eq $((254 + 13)) ] && pass || fail "a 100 MB name: decoded name of ${#name} bytes, not cut to 254"
fi

# Long names in the messages of a folder, a skipped placemark and a refused one.
long=$(head -c 1000000 /dev/zero | tr '\0' 'L')
{ echo "$head<Folder><name>$long</name>"
  echo "<Placemark><name>$long</name><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>"
  placemark "$long" nan,0; echo "</Folder>$tail"; } >"$dir/igo.kml"
encode "1 MB names in the messages"
expect_failure "1 MB names in the messages" "in placemark"
[ "${#out}" -lt 10000 ] && pass || fail "1 MB names in the messages: the messages take ${#out} bytes"

# Files of only "<", of nothing, of white space.
printf '<' >"$dir/igo.kml"
encode 'a file of only "<"'
expect_failure 'a file of only "<"' "Parser error: > missing"
: >"$dir/igo.kml"
encode "an empty file"
expect_failure "an empty file" "Parser error: < missing"
head -c 5000000 /dev/zero | tr '\0' ' ' >"$dir/igo.kml"
encode "5 MB of blanks"
expect_failure "5 MB of blanks" "Parser error: < missing"

# Millions of empty folders, then one with a placemark: one group, one label.
{ echo "$head"; repeat '<Folder><name>e</name></Folder>' 2000000 $'\n'
  echo "<Folder><name>last</name>$(placemark p 1,2,0)</Folder>$tail"; } >"$dir/igo.kml"
encode "2,000,000 empty folders" 300
if [ "$rc" -eq 0 ]; then
  counts=$(sqlite3 "$dir/igo.db" "SELECT (SELECT count(*) FROM WPOIGLOUP_V1) || ' ' || (SELECT count(*) FROM WPOILABEL_V1)")
  [ "$counts" = "1 1" ] && pass || fail "2,000,000 empty folders: groups/labels $counts, expected 1 1"
else
  fail "2,000,000 empty folders were refused ($(describe))"
fi

# NUL bytes inside a name and a description.
{ echo "$head<Folder><name>nul</name>"
  printf '<Placemark><name>a\0b</name><description>c\0\0d</description><Point><coordinates>1,2,0</coordinates></Point></Placemark>'
  echo "</Folder>$tail"; } >"$dir/igo.kml"
encode "NUL bytes inside the texts"
printf '\0\0\0<kml/>' >"$dir/igo.kml"
encode "NUL bytes before the root"

# Coordinates no position can hold: refused, naming the placemark.
for coordinates in "nan,1,0" "1,nan,0" "NAN,NaN" "nan(0x7f),1" "inf,1,0" "1,-inf,0" "infinity,0" \
                   "1e40,0,0" "0,-1e40" "1e400,0" "256.0001,0" "0,-256.0001" "255.99999999999,1e39"; do
  { echo "$head<Folder><name>f</name>"; placemark bad "$coordinates"; echo "</Folder>$tail"; } >"$dir/igo.kml"
  encode "coordinates $coordinates"
  expect_failure "coordinates $coordinates" "bad"
done
# ...and coordinates that are odd but hold a position (255.99999999999 is 256
# once it is a float, the edge that the decoder writes for the largest value).
for coordinates in "-0,-0" "+1.5,+2.5" "255.9999,-255.9999" " 1, 2" "256,0" "0,-256" \
                   "255.99999999999,0" "0,-255.99999999999"; do
  { echo "$head<Folder><name>f</name>"; placemark odd "$coordinates"; echo "</Folder>$tail"; } >"$dir/igo.kml"
  encode "coordinates $coordinates"
  [ "$rc" -eq 0 ] && pass || fail "coordinates $coordinates were refused ($(describe))"
done
for coordinates in "1e-400,0" "0x10,0x8" "1,2,3,4,5,6" "1,2 3,4 5,6"; do
  { echo "$head<Folder><name>f</name>"; placemark odd "$coordinates"; echo "</Folder>$tail"; } >"$dir/igo.kml"
  encode "coordinates $coordinates"
done

# Broken UTF-8, control characters and references in the texts.
{ printf '%s<Folder><name>\xff\xfe\xc0\xaf</name>\n' "$head"
  placemark $'\x01\x1f&#xD800;&#x110000;&#0;&#;&' 1,2,0
  placemark $'\xed\xa0\x80\xf4\x90\x80\x80' 3,4,0
  echo "</Folder>$tail"; } >"$dir/igo.kml"
encode "broken UTF-8 and odd references"
[ "$rc" -eq 0 ] && pass || fail "broken UTF-8 was refused ($(describe))"

# Unclosed constructs at the end of the file.
for ending in '<![CDATA[never closed' '<!-- never closed' '<name attribute="never closed' '</name' '<?xml'; do
  { echo "$head<Folder><name>x</name>"; printf '%s' "$ending"; } >"$dir/igo.kml"
  encode "a file ending in $ending"
  expect_failure "a file ending in $ending" "Parser error: "
done
# Entities of the file's own document type that expand without bound: a
# "billion laughs" file and one of few, large entities used often. Both are
# refused at once, not expanded into gigabytes.
{ echo '<?xml version="1.0"?><!DOCTYPE kml [<!ENTITY l0 "lol">'
  for i in 1 2 3 4 5 6 7 8 9; do
    printf '<!ENTITY l%d "%s">' "$i" "$(repeat "&l$((i - 1));" 10)"
  done
  echo "]>$head<Folder><name>&l9;</name>$(placemark p 1,2,0)</Folder>$tail"; } >"$dir/igo.kml"
encode "a billion laughs" 30
expect_failure "a billion laughs" "Parser error: entity expansion too large"
{ printf '<!DOCTYPE kml [<!ENTITY big "%s">]>' "$(head -c 100000 /dev/zero | tr '\0' 'b')"
  echo "$head<Folder><name>f</name>"; repeat '<Placemark><name>&big;</name></Placemark>' 20000 $'\n'
  echo "</Folder>$tail"; } >"$dir/igo.kml"
encode "a 100 kB entity used 20,000 times" 30
expect_failure "a 100 kB entity used 20,000 times" "Parser error: entity expansion too large"
finish
