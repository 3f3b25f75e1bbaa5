#!/usr/bin/env bash
# scripts/check-includes on small trees: each lower folder including a header
# of a folder above it is named with the offending include and fails the
# check; the includes the layout allows pass.
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree: a fresh tree with one header in each of the folders the cases use.
tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tool/db" "$work/tree/tool/text" "$work/tree/tool/kml" "$work/tree/frontend/platform"
  touch "$work/tree/tool/messages.h" "$work/tree/tool/process_objects.h" "$work/tree/tool/db/record_database.h" \
    "$work/tree/tool/text/ascii_case.h" "$work/tree/tool/kml/kml_walk.h" "$work/tree/frontend/texts.h" \
    "$work/tree/frontend/platform/tool_run.h"
}

# expect <case> <file> <include> <"pass" or the line expected>
expect() {
  local name=$1 file=$2 include=$3 want=$4 output status
  tree
  printf '#include "%s"\n#include <cstdio>\n' "$include" >"$work/tree/$file"
  output=$(bash "$check" "$work/tree" 2>&1)
  status=$?
  if [ "$want" = pass ]; then
    if [ "$status" -ne 0 ]; then
      echo "FAIL $name: refused: $output"
      failures=$((failures + 1))
    fi
  elif [ "$status" -eq 0 ] || ! grep -qxF "$want" <<<"$output"; then
    echo "FAIL $name: status $status, output: $output"
    failures=$((failures + 1))
  fi
}

expect "db includes the top of tool" tool/db/table_rows.cpp process_objects.h \
  'tool/db/table_rows.cpp: includes "process_objects.h" (tool/process_objects.h), which tool/db/ may not include'
expect "text includes kml" tool/text/printable.h kml/kml_walk.h \
  'tool/text/printable.h: includes "kml/kml_walk.h" (tool/kml/kml_walk.h), which tool/text/ may not include'
expect "the platform layer includes the front end" frontend/platform/qt_dialogs.cpp texts.h \
  'frontend/platform/qt_dialogs.cpp: includes "texts.h" (frontend/texts.h), which frontend/platform/ may not include'
expect "db includes text" tool/db/ptr_list.h text/ascii_case.h pass
expect "kml includes db and the top" tool/kml/walk.cpp process_objects.h pass
expect "a folder includes its own headers" tool/db/transaction.cpp db/record_database.h pass
expect "a system header in quotes" tool/db/transaction.cpp unzip.h pass
expect "the front end includes its platform layer" frontend/form1.cpp platform/tool_run.h pass

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
