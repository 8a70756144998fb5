#!/usr/bin/env bash
# scripts/check-sources-alone on a small tree of its own: a source that gets
# a standard header only from the source before it in its batch, and a
# header that uses a standard type before the source including it includes
# that type's header (which the shared precompiled header would provide),
# are both named; the same tree with the includes added passes.
set -euo pipefail

script="$(cd "$(dirname "$0")/.." && pwd)/check-sources-alone"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$work/top
mkdir -p "$top/scripts" "$top/src" "$top/build/Unity"
cp "$script" "$top/scripts/"

# First in its batch, so the build compiles it alone.
cat >"$top/src/First.cpp" <<'SRC'
#include <map>
#include <string>
#include <vector>
std::vector<std::string> first() { return {}; }
SRC
# Uses std::vector; <vector> comes only from First.cpp.
cat >"$top/src/Borrows.cpp" <<'SRC'
#include <map>
#include <string>
int borrows() { std::vector<int> v; return static_cast<int>(v.size()); }
SRC
cat >"$top/src/Late.h" <<'SRC'
#pragma once
inline std::string late() { return "late"; }
SRC
cat >"$top/src/UsesLate.cpp" <<'SRC'
#include "src/Late.h"
#include <map>
#include <string>
#include <vector>
std::map<int, std::vector<std::string>> usesLate() { return {{1, {late()}}}; }
SRC
cat >"$top/src/Whole.cpp" <<'SRC'
#include <map>
#include <string>
#include <vector>
std::map<int, std::vector<std::string>> whole() { return {}; }
SRC

compiler=$(command -v c++ || command -v g++)
{
  echo "/* generated */"
  for f in First Borrows UsesLate Whole; do echo "#include \"$top/src/$f.cpp\""; done
} >"$top/build/Unity/unity_0_cxx.cxx"
cat >"$top/build/compile_commands.json" <<JSON
[
{
  "directory": "$top/build",
  "command": "$compiler -I$top -std=c++20 -o unity_0.o -c $top/build/Unity/unity_0_cxx.cxx",
  "file": "$top/build/Unity/unity_0_cxx.cxx",
  "output": "unity_0.o"
}
]
JSON

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

status=0
bash "$top/scripts/check-sources-alone" "$top/build" 2 >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a tree with two faults gave status $status"
grep -q "== $top/src/Borrows.cpp" "$work/out" || fail "the source that borrows <vector> is not named"
grep -q "== $top/src/Late.h" "$work/out" || fail "the header that lacks <string> is not named"
grep -q "== $top/src/Whole.cpp" "$work/out" && fail "a source that includes what it uses is named"

sed -i '1i #include <vector>' "$top/src/Borrows.cpp"
sed -i '1a #include <string>' "$top/src/Late.h"
status=0
bash "$top/scripts/check-sources-alone" "$top/build" 2 >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the mended tree gave status $status"
grep -q "check-sources-alone: 4 sources and headers compile on their own" "$work/out" ||
  fail "the mended tree was not checked whole: $(tail -1 "$work/out")"

if [ "$failures" -ne 0 ]; then
  cat "$work/out" >&2
  exit 1
fi
echo "check-sources-alone: every case holds"
