#!/usr/bin/env bash
# scripts/check-sources-alone on a small tree of its own, where the shared
# precompiled header (<map>, <string>, <vector>, which most sources include)
# could hide what a file lacks. Each of these is named:
# - a source that gets a standard header only from the source before it in
#   its batch;
# - a source that includes only part of the precompiled header's headers and
#   uses a name from the rest;
# - a source that uses a name before the include that declares it (includes
#   after code do not count);
# - a source that includes a header which includes another only under a
#   condition that fails;
# - a header that uses a standard type before the source including it
#   includes that type's header;
# - a header that needs a header that the header including it (first) and
#   the source including that one include only after it.
# - a source that uses a name from a project header which most sources
#   include (so a precompiled header holds it) but it does not.
# The same tree with the includes added passes, checked whole.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$work/top
mkdir -p "$top/scripts" "$top/src" "$top/build/Unity"
cp "$here/check-sources-alone" "$here/check-sources-alone.pl" "$top/scripts/"

common='#include <map>
#include <string>
#include <vector>'
# First in its batch, so the build compiles it alone.
printf '%s\nstd::vector<std::string> first() { return {}; }\n' "$common" >"$top/src/First.cpp"
# Uses std::vector; <vector> comes only from First.cpp.
cat >"$top/src/Borrows.cpp" <<'SRC'
#include <map>
#include <string>
int borrows() { std::vector<int> v; return static_cast<int>(v.size()); }
SRC
# Includes <map> and <string> of the shared three, and uses std::vector.
cat >"$top/src/Partial.cpp" <<'SRC'
#include <map>
#include <string>
std::map<int, std::string> partial() { std::vector<int> v; return {{static_cast<int>(v.size()), ""}}; }
SRC
# Uses std::string before it includes <string>.
cat >"$top/src/AfterCode.cpp" <<'SRC'
#include <map>
#include <vector>
std::string afterCode();
#include <string>
std::string afterCode() { return "late"; }
SRC
# Maybe.h includes <vector> only where the macro is defined, which it is not.
cat >"$top/src/Maybe.h" <<'SRC'
#pragma once
#include <map>
#ifdef KWVD_NEVER_DEFINED
#include <vector>
#endif
SRC
cat >"$top/src/Conditional.cpp" <<'SRC'
#include "src/Maybe.h"
#include <string>
std::vector<std::string> conditional() { return {}; }
SRC
cat >"$top/src/Late.h" <<'SRC'
#pragma once
inline std::string late() { return "late"; }
SRC
printf '#include "src/Late.h"\n%s\nstd::map<int, std::vector<std::string>> usesLate() { return {{1, {late()}}}; }\n' \
  "$common" >"$top/src/UsesLate.cpp"
# Inner.h needs <vector>, which Outer.h includes only after it.
cat >"$top/src/Inner.h" <<'SRC'
#pragma once
#include <map>
inline std::vector<int> inner() { return {}; }
SRC
cat >"$top/src/Outer.h" <<'SRC'
#pragma once
#include "src/Inner.h"
#include <vector>
inline std::vector<int> outer() { return inner(); }
SRC
printf '#include "src/Outer.h"\n%s\nstd::map<int, std::string> usesOuter() { return {{outer().size(), ""}}; }\n' \
  "$common" >"$top/src/UsesOuter.cpp"
# Large enough for a precompiled header of its own.
cat >"$top/src/Shared.h" <<'SRC'
#pragma once
#include <deque>
#include <filesystem>
#include <future>
#include <iostream>
#include <list>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
inline bool shared(const std::string& text) { return std::filesystem::path(text).has_filename(); }
SRC
for n in 1 2 3 4 5 6; do
  printf '#include "src/Shared.h"\n%s\nstd::map<int, std::vector<std::string>> whole%s() { return {{shared("a"), {}}}; }\n' \
    "$common" "$n" >"$top/src/Whole$n.cpp"
done
printf '%s\nbool skipsShared() { return shared("b"); }\n' "$common" >"$top/src/SkipsShared.cpp"
sources="First Borrows Partial AfterCode Conditional UsesLate UsesOuter Whole1 Whole2 Whole3 Whole4 Whole5 Whole6 SkipsShared"

compiler=$(command -v c++ || command -v g++)
{
  echo "/* generated */"
  for f in $sources; do echo "#include \"$top/src/$f.cpp\""; done
} >"$top/build/Unity/unity_0_cxx.cxx"
cat >"$top/build/compile_commands.json" <<JSON
[
{
  "directory": "$top/build",
  "command": "$compiler -I$top -O2 -g -std=c++20 -o unity_0.o -c $top/build/Unity/unity_0_cxx.cxx",
  "file": "$top/build/Unity/unity_0_cxx.cxx",
  "output": "unity_0.o"
}
]
JSON

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

status=0
bash "$top/scripts/check-sources-alone" "$top/build" 2 >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a tree with faults gave status $status"
for named in Borrows.cpp Partial.cpp AfterCode.cpp Conditional.cpp Late.h SkipsShared.cpp; do
  grep -q "^== $top/src/$named\$" "$work/out" || fail "$named is not named"
done
# Inner.h fails as the first include of Outer.h, or alone.
grep -q "^$top/src/Inner.h:3:.*error" "$work/out" || fail "the error in Inner.h is not shown"
for fine in Whole1.cpp Whole4.cpp First.cpp; do
  grep -q "^== $top/src/$fine\$" "$work/out" && fail "$fine, which includes what it uses, is named"
done
[ "$failures" -eq 0 ] || cat "$work/out" >&2

sed -i '1i #include <vector>' "$top/src/Borrows.cpp" "$top/src/Partial.cpp" "$top/src/Conditional.cpp" "$top/src/Inner.h"
sed -i '1a #include <string>' "$top/src/Late.h" "$top/src/AfterCode.cpp"
sed -i '1i #include "src/Shared.h"' "$top/src/SkipsShared.cpp"
status=0
bash "$top/scripts/check-sources-alone" "$top/build" 2 >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the mended tree gave status $status"
# Thirteen sources after the first, and the five headers, each checked alone
# or first in a compile; a precompiled header is taken by some.
summary='check-sources-alone: 13 sources and 5 headers \([0-9]+ alone\) compile on their own, in [0-9]+ compiles, [1-9][0-9]* with a precompiled header'
grep -Eq "$summary" "$work/out" || fail "the mended tree was not checked whole: $(tail -1 "$work/out")"

if [ "$failures" -ne 0 ]; then
  cat "$work/out" >&2
  exit 1
fi
echo "check-sources-alone: every case holds"
