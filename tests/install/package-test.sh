#!/usr/bin/env bash
# package-test.sh BUILD SOURCE_FOLDER LIBRARIES_BY_NAME
#
# Makes the Debian packages kwvd and kwvd-dev from the build and checks them
# as a packager and another program meet them: the two packages hold exactly
# what `cmake --install` installs; lintian with no error and no warning;
# every library the code opens by name (the table LIBRARIES_BY_NAME prints,
# which the shared-library scan cannot see) either in kwvd or the package
# among kwvd's Depends that holds it; the public libraries loaded by their
# sonames from the extracted packages' layout; and the C and C++ callers
# built against the extracted kwvd-dev. Each step says what failed.
set -uo pipefail

build=$1
sources=$2
by_name_table=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }
# shellcheck source=readme-examples.sh
. "$sources/readme-examples.sh"

command -v lintian >/dev/null || fail "lintian is not installed (scripts/package-deb installs it)"
(cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
runtime=$(ls "$scratch"/out/kwvd_*_amd64.deb 2>/dev/null | head -1)
dev=$(ls "$scratch"/out/kwvd-dev_*_amd64.deb 2>/dev/null | head -1)
[ -n "$runtime" ] && [ -n "$dev" ] || { ls "$scratch/out" >&2; fail "cpack did not make kwvd and kwvd-dev"; }

# lintian: the counts, and no error or warning.
lintian --display-info "$runtime" "$dev" >"$scratch/lintian.out" 2>&1
errors=$(grep -c '^E: ' "$scratch/lintian.out")
warnings=$(grep -c '^W: ' "$scratch/lintian.out")
infos=$(grep -c '^I: ' "$scratch/lintian.out")
echo "package test: lintian $errors errors, $warnings warnings, $infos info"
if [ "$errors" -ne 0 ] || [ "$warnings" -ne 0 ]; then
  grep -E '^(E|W): ' "$scratch/lintian.out" >&2
  fail "lintian found errors or warnings"
fi

root="$scratch/root"
dpkg-deb -x "$runtime" "$root" && dpkg-deb -x "$dev" "$root" || fail "the packages could not be extracted"

# The two packages hold every file and link an installation holds, and no
# other: a file installed outside the packages' components is missing from
# the .deb however well the installation runs.
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
listing() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); }
listing "$scratch/installed" >"$scratch/installed.list"
listing "$root" >"$scratch/packaged.list"
if ! diff "$scratch/installed.list" "$scratch/packaged.list" >"$scratch/lists.diff"; then
  sed -n 's/^< /installed, not packaged: /p; s/^> /packaged, not installed: /p' "$scratch/lists.diff" >&2
  fail "the packages and the installation differ"
fi
echo "package test: the packages hold the $(wc -l <"$scratch/installed.list") files the installation holds"

# The runtime package holds no header, .pc or unversioned link; the
# development package all three.
dpkg-deb -c "$runtime" | grep -E '/include/|\.pc$|\.so -> ' && fail "kwvd holds development files"
for file in usr/include/kwvd/Darvel_Send.h usr/include/kwvd/InstallerVariableBlock.h \
            usr/include/kwvd/hostaccess/api/EntryPoints.h usr/include/kwvd/platform/framework/NodePool.h; do
  [ -f "$root/$file" ] || fail "kwvd-dev has no $file"
done

# Every library the code opens by name, from the loader's own table: ours
# are in kwvd where the loader looks (the versioned ones where the dynamic
# linker finds them, the others in the private folder), the system's come
# from a package kwvd depends on, and that package holds the soname here.
depends=$(dpkg-deb -f "$runtime" Depends)
# One package name a line, versions and alternatives' bars left out.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort -u)
"$by_name_table" >"$scratch/by-name" || fail "$by_name_table failed"
[ -s "$scratch/by-name" ] || fail "the table of libraries opened by name is empty"
public="$root/usr/lib/x86_64-linux-gnu"
private="$root/usr/lib/kwvd"
[ -e "$public/libKelpin.so.1" ] || fail "libKelpin.so.1 is not in /usr/lib/x86_64-linux-gnu"
sonames=()
while read -r file package; do
  if [ "$package" = kwvd ]; then
    case $file in
      *.so.[0-9]*) [ -e "$public/$file" ] || fail "kwvd has no /usr/lib/x86_64-linux-gnu/$file"; sonames+=("$file") ;;
      *) [ -e "$private/$file" ] || fail "kwvd has no /usr/lib/kwvd/$file" ;;
    esac
    continue
  fi
  grep -qxF "$package" <<<"$depends_names" \
    || fail "the code opens $file from $package, which is not a Depends of kwvd (Depends: $depends)"
  found=$(ldconfig -p | awk -v name="$file" '$1 == name { print $NF; exit }')
  [ -n "$found" ] || fail "$file, which the code opens, is not on this system"
  holder=$(dpkg -S "$(readlink -f "$found")" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$holder" ] || holder=$(dpkg -S "$found" 2>/dev/null | head -1 | cut -d: -f1)
  [ "$holder" = "$package" ] || fail "$file is in $holder on this system, the table says $package"
  echo "package test: $file from $package is a Depends"
done <"$scratch/by-name"
# A soname written in the packaged code that is neither linked nor in the
# table was opened past the loader's table.
binaries=$(find "$root/usr/bin" "$root/usr/lib" -type f \( -perm -u+x -o -name '*.so*' \))
linked=$(for file in $binaries; do readelf -d "$file" 2>/dev/null; done \
  | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p; s/.*(SONAME).*\[\(.*\)\]/\1/p' | sort -u)
# shellcheck disable=SC2086 # one file a word
literal=$(strings -n 6 $binaries | grep -Ex 'lib[A-Za-z0-9_+.-]+\.so\.[0-9]+' | sort -u)
for soname in $literal; do
  grep -qxF "$soname" <<<"$linked" && continue
  awk -v name="$soname" '$1 == name { found = 1 } END { exit !found }' "$scratch/by-name" \
    || fail "$soname is written in the code but not in the table of libraries opened by name"
done

# The public libraries by the names their READMEs give, from where the
# dynamic linker finds them on an installed system; the private libraries
# they need come from their RUNPATH.
cat >"$scratch/by-name.c" <<'CALLER'
#include <dlfcn.h>
#include <stdio.h>
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (dlopen(argv[i], RTLD_NOW | RTLD_LOCAL) == NULL) {
            fprintf(stderr, "%s\n", dlerror());
            return 1;
        }
    }
    return 0;
}
CALLER
cc -o "$scratch/by-name" "$scratch/by-name.c" -ldl || fail "the loader did not build"
LD_LIBRARY_PATH="$public" "$scratch/by-name" "${sonames[@]}" || fail "a public library could not be loaded by its name"
for soname in "${sonames[@]}"; do
  grep -q "$soname" "$sources/../../faxsend/README.md" "$sources/../../installer/README.md" \
    "$sources/../../hostaccess/README.md" || fail "no README gives $soname as the name to load"
done

# The callers against the extracted kwvd-dev: its pkg-config files name
# their prefix from where they lie.
export PKG_CONFIG_PATH="$public/pkgconfig"
for pc in Darvel_Send Kelpin; do
  pkg-config --libs "$pc" | grep -Eq -- '-Wl,-rpath|-lkwvd_' && fail "$pc.pc names an rpath or a private library"
done
# Merrow2's callers build page lists with the framework's classes: its file
# names the private library they lie in, and that folder, and no other.
merrow_libs=$(pkg-config --libs Merrow2)
runpath=$(sed -n 's/.*-lkwvd_platform_core -Wl,-rpath,\([^ ]*\).*/\1/p' <<<"$merrow_libs")
[ -n "$runpath" ] && [ "$(readlink -f "$runpath")" = "$root/usr/lib/kwvd" ] \
  || fail "Merrow2.pc does not name the framework's library and its folder: $merrow_libs"
mkdir -p "$scratch/examples"
build_readme_examples "$scratch/examples" "$sources/../.."
LD_LIBRARY_PATH="$public" run_readme_examples "$scratch/examples"
echo "package test: passed"
