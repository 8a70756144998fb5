#!/usr/bin/env bash
# package-test.sh BUILD SOURCE_FOLDER
#
# Makes the Debian packages kwvd and kwvd-dev from the build and checks them
# as a packager and another program meet them: lintian with no error and no
# warning; every library the programs and libraries open by name (a soname
# written in their code, which the shared-library scan cannot see) among
# kwvd's Depends; the three public libraries loaded by their sonames from the
# extracted packages' layout; and the C and C++ callers built against the
# extracted kwvd-dev. Each step says what failed.
set -uo pipefail

build=$1
sources=$2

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

# The runtime package holds no header, .pc or unversioned link; the
# development package all three.
dpkg-deb -c "$runtime" | grep -E '/include/|\.pc$|\.so -> ' && fail "kwvd holds development files"
for file in usr/include/kwvd/Darvel_Send.h usr/include/kwvd/InstallerVariableBlock.h \
            usr/include/kwvd/hostaccess/api/EntryPoints.h usr/include/kwvd/platform/framework/NodePool.h; do
  [ -f "$root/$file" ] || fail "kwvd-dev has no $file"
done

# Every soname the code opens by name is a Depends of kwvd: the names are
# read from the installed programs and libraries themselves, each mapped to
# the Debian package that holds it on this system.
depends=$(dpkg-deb -f "$runtime" Depends)
# One package name a line, versions and alternatives' bars left out.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort -u)
own=$(find "$root/usr/lib" -name 'lib*.so*' -printf '%f\n' | sed 's/\.so.*//' | sort -u)
opened=$(find "$root/usr/bin" "$root/usr/lib" -type f \( -perm -u+x -o -name '*.so*' \) -print0 \
  | xargs -0 strings -n 6 | grep -Ex 'lib[A-Za-z0-9_+.-]+\.so\.[0-9]+' | sort -u)
[ -n "$opened" ] || fail "no soname opened by name was found in the package"
for soname in $opened; do
  grep -qx "${soname%%.so*}" <<<"$own" && continue
  file=$(ldconfig -p | awk -v name="$soname" '$1 == name { print $NF; exit }')
  [ -n "$file" ] || fail "$soname, which the code opens, is not on this system"
  package=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$package" ] || package=$(dpkg -S "$file" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$package" ] || fail "no package holds $file ($soname)"
  grep -qxF "$package" <<<"$depends_names" \
    || fail "kwvd opens $soname by name but does not depend on $package (Depends: $depends)"
  echo "package test: $soname from $package is a Depends"
done

# The public libraries by the names their READMEs give, from where the
# dynamic linker finds them on an installed system; the private libraries
# they need come from their RUNPATH.
public=$(dirname "$(find "$root/usr/lib" -name 'libKelpin.so.1' | head -1)")
[ "${public#"$root"}" = "/usr/lib/x86_64-linux-gnu" ] || fail "libKelpin.so.1 lies in ${public#"$root"}"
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
LD_LIBRARY_PATH="$public" "$scratch/by-name" libDarvel_Send.so.1 libKelpin.so.1 libMerrow2.so.1 \
  || fail "a public library could not be loaded by its name"
for name in Darvel_Send Kelpin Merrow2; do
  grep -q "lib$name.so.1" "$sources/../../faxsend/README.md" "$sources/../../installer/README.md" \
    "$sources/../../hostaccess/README.md" || fail "no README gives lib$name.so.1 as the name to load"
done

# The callers against the extracted kwvd-dev: its pkg-config files name
# their prefix from where they lie.
export PKG_CONFIG_PATH="$public/pkgconfig"
for pc in Darvel_Send Kelpin Merrow2; do
  pkg-config --libs "$pc" | grep -Eq -- '-Wl,-rpath|-lkwvd_' && fail "$pc.pc names an rpath or a private library"
done
mkdir -p "$scratch/examples"
build_readme_examples "$scratch/examples" "$sources/../.."
LD_LIBRARY_PATH="$public" run_readme_examples "$scratch/examples"
echo "package test: passed"
