# Odd files where the tool reads and writes: a named pipe as igo.kml, files
# that the user made private or read-only, symbolic links, a read-only folder,
# temporary names all taken, and a folder without igo.db where the encode
# fails. Nothing may hang, every failure has its message, and what the user
# set (permissions, links) stays as it was.
source "$(dirname "$0")/lib.sh"

dir="$work/db"
mkdir "$dir"
make_old_database "$dir" 200 4 50
cp "$dir/igo.db" "$work/old.db"
rm "$dir/igo.kml"
make_kml "$work/good.kml" 20 2 new

# The files that a successful decode and export write.
mkdir "$work/expected"
cp "$work/old.db" "$work/expected/igo.db"
run_tool "$work/expected" d
[ "$rc" -eq 0 ] || { fail "the reference decode ($(describe))"; finish; exit 1; }
run_tool "$work/expected" t
[ "$rc" -eq 0 ] || { fail "the reference export ($(describe))"; finish; exit 1; }


output_of() { [ "$1" = d ] && echo igo.kml || echo igo.gpx; }

fresh() {
  rm -rf "$dir"
  mkdir "$dir"
  cp "$work/old.db" "$dir/igo.db"
}

# A named pipe as igo.kml: opening it to read would wait for a writer.
fresh
mkfifo "$dir/igo.kml"
run_tool "$dir" e 20
expect_failure "encode of a named pipe" "Unable to read igo.kml" || true
expect_same_file "igo.db after the encode of a named pipe" "$work/old.db" "$dir/igo.db" || true

# A folder without igo.db: an encode that fails leaves the folder as it was,
# so that no empty database is taken for a real one later.
#   case | what igo.kml is | the message
no_database_cases=(
  "parser error|broken|Parser error: "
  "bad coordinates|badcoordinates|Bad coordinates \"x,y\""
  "no usable point|nopoint|No points to encode in igo.kml; igo.db was not changed"
  "named pipe|fifo|Unable to read igo.kml"
  "directory|directory|Unable to read igo.kml"
  "no igo.kml|missing|Unable to open igo.kml"
  "interruption|interrupted|Interrupted; igo.db was not changed"
)
head='<?xml version="1.0" encoding="UTF-8"?><kml><Folder><name>a</name>'
for row in "${no_database_cases[@]}"; do
  IFS='|' read -r what kind message <<<"$row"
  rm -rf "$dir"
  mkdir "$dir"
  case $kind in
    broken) printf '%s<Placemark><name>p</name>\n' "$head" >"$dir/igo.kml" ;;
    badcoordinates) printf '%s<Placemark><name>p</name><Point><coordinates>x,y</coordinates></Point></Placemark></Folder></kml>\n' "$head" >"$dir/igo.kml" ;;
    nopoint) printf '%s<Placemark><name>p</name></Placemark></Folder></kml>\n' "$head" >"$dir/igo.kml" ;;
    fifo) mkfifo "$dir/igo.kml" ;;
    directory) mkdir "$dir/igo.kml" ;;
    missing) ;;
    interrupted) cp "$work/good.kml" "$dir/igo.kml" ;;
  esac
  if [ "$kind" = interrupted ]; then
    if ! command -v strace >/dev/null; then
      echo "SKIP: $what without igo.db: no strace"
      continue
    fi
    run_traced "$dir" e TERM write 1
  else
    run_tool "$dir" e 20
  fi
  expect_failure "encode without igo.db, $what" "$message" || continue
  if [ "$kind" = missing ]; then
    expect_only_files "encode without igo.db, $what" "$dir" || true
  else
    expect_only_files "encode without igo.db, $what" "$dir" igo.kml || true
  fi
done
# A successful one makes the database.
rm -rf "$dir"
mkdir "$dir"
cp "$work/good.kml" "$dir/igo.kml"
run_tool "$dir" e
[ "$rc" -eq 0 ] && [ "$(sqlite3 "$dir/igo.db" "SELECT count(*) FROM WPOILABEL_V1")" = 20 ] && pass ||
  fail "encode without igo.db of a good file ($(describe))"

# The replaced igo.kml and igo.gpx keep the permission bits of the old ones.
for letter in d t; do
  file=$(output_of "$letter")
  for mode in 600 640 604 664 400; do
    fresh
    printf 'old\r\n' >"$dir/$file"
    chmod "$mode" "$dir/$file"
    what="$letter over a $file of mode $mode"
    if [ "$mode" = 400 ] && [ "$(id -u)" -ne 0 ]; then
      continue  # not writable for the user: a row of its own below
    fi
    run_tool "$dir" "$letter"
    [ "$rc" -eq 0 ] && pass || { fail "$what ($(describe))"; continue; }
    [ "$(stat -c %a "$dir/$file")" = "$mode" ] && pass || fail "$what: the new file has mode $(stat -c %a "$dir/$file")"
    expect_same_file "$what" "$work/expected/$file" "$dir/$file" || true
    expect_only_files "$what" "$dir" igo.db "$file" || true
  done
done

# A symbolic link as igo.kml or igo.gpx: the file it leads to is replaced,
# and the link stays as it was.
#   case | link | what it points to | the file replaced (from the working directory)
link_cases=(
  "relative link|igo.kml|files/real.kml|files/real.kml"
  "absolute link|igo.gpx|@/elsewhere/real.gpx|../elsewhere/real.gpx"
  "link to a link|igo.kml|files/second.kml|files/real.kml"
  "link to a file not yet there|igo.gpx|files/new.gpx|files/new.gpx"
)
for row in "${link_cases[@]}"; do
  IFS='|' read -r what link points replaced <<<"$row"
  fresh
  rm -rf "$work/elsewhere"
  mkdir "$dir/files" "$work/elsewhere"
  points=${points/#@/$work}
  ln -s "$points" "$dir/$link"
  [ "$what" != "link to a link" ] || ln -s real.kml "$dir/files/second.kml"
  [ "$what" = "link to a file not yet there" ] || printf 'old\r\n' >"$dir/$replaced"
  letter=d
  [ "$link" = igo.kml ] || letter=t
  run_tool "$dir" "$letter"
  [ "$rc" -eq 0 ] && pass || { fail "$letter through a $what ($(describe))"; continue; }
  [ -L "$dir/$link" ] && [ "$(readlink "$dir/$link")" = "$points" ] && pass ||
    fail "$letter through a $what: $link is no longer the link to $points"
  expect_same_file "$letter through a $what" "$work/expected/$link" "$dir/$replaced" || true
  leftovers=$(find "$dir" "$work/elsewhere" -name '*.tmp*')
  [ -z "$leftovers" ] && pass || fail "$letter through a $what: temporary files left: $leftovers"
done
# A link that leads back to itself names no file.
fresh
ln -s igo.kml "$dir/igo.kml"
run_tool "$dir" d
expect_failure "d through a link to itself" "Unable to write igo.kml" || true
[ "$(readlink "$dir/igo.kml")" = igo.kml ] && pass || fail "d through a link to itself: the link changed"

# Every temporary name taken (left behind by runs that were killed): a
# failure with its message, the old file and the leftovers untouched.
for letter in d t; do
  file=$(output_of "$letter")
  fresh
  printf 'old\r\n' >"$dir/$file"
  names=("$file")
  for n in "" $(seq 1 99); do
    printf 'left over\n' >"$dir/$file.tmp$n"
    names+=("$file.tmp$n")
  done
  run_tool "$dir" "$letter"
  expect_failure "$letter with every temporary name taken" "Unable to write $file" || true
  [ "$(cat "$dir/$file")" = $'old\r' ] && pass || fail "$letter with every temporary name taken: $file changed"
  [ "$(cat "$dir/$file".tmp* | sort -u)" = "left over" ] && pass ||
    fail "$letter with every temporary name taken: a leftover changed"
  expect_only_files "$letter with every temporary name taken" "$dir" igo.db "${names[@]}" || true
done

# What the user may not write, as a user who is refused: a read-only file, a
# read-only folder. Root may write anything, so as root these run as nobody
# when setpriv can switch to it, else they are skipped.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if id nobody >/dev/null 2>&1 && setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups true 2>/dev/null; then
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    # nobody must reach the directory and run a copy of the program.
    chmod 711 "$work"
    mkdir "$work/bin"
    cp "$lumtra" "$work/bin/lumtra"
    chmod 755 "$work/bin" "$work/bin/lumtra"
  else
    echo "SKIP: read-only file and folder rows: running as root and cannot switch to nobody"
  fi
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
  program=$lumtra
  [ ${#as_user[@]} -eq 0 ] || program="$work/bin/lumtra"
  # run_refused DIR LETTER: runs the program as the refused user.
  run_refused() {
    set +e
    out=$(cd "$1" && timeout -k 5 60 "${as_user[@]}" "$program" "$2" 2>"$work/stderr")
    rc=$?
    set -e
  }
  give_dir() { [ ${#as_user[@]} -eq 0 ] || chown -R nobody "$1"; }

  for letter in d t; do
    file=$(output_of "$letter")
    # A read-only igo.kml / igo.gpx in a folder the user may write.
    fresh
    printf 'old\r\n' >"$dir/$file"
    chmod 644 "$dir/igo.db"
    chmod 444 "$dir/$file"
    give_dir "$dir"
    cp "$dir/$file" "$work/before"
    run_refused "$dir" "$letter"
    expect_failure "$letter over a read-only $file" "Unable to write $file" || true
    expect_same_file "$letter over a read-only $file" "$work/before" "$dir/$file" || true
    [ "$(stat -c %a "$dir/$file")" = 444 ] && pass || fail "$letter over a read-only $file: its mode changed"
    expect_only_files "$letter over a read-only $file" "$dir" igo.db "$file" || true

    # A read-only folder.
    fresh
    chmod 644 "$dir/igo.db"
    give_dir "$dir"
    chmod 555 "$dir"
    run_refused "$dir" "$letter"
    chmod 755 "$dir"
    expect_failure "$letter in a read-only folder" "Unable to write $file" || true
    expect_only_files "$letter in a read-only folder" "$dir" igo.db || true
  done
fi
finish
