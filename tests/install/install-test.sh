#!/usr/bin/env bash
# install-test.sh BUILD FAKE_FAX_HOST SOURCE_FOLDER
#
# Installs the build into a scratch prefix and uses it as a user would: no
# KWVD_LIBRARY_PATH, no LD_LIBRARY_PATH and no ldconfig, a fresh home. The
# installed programs find every library of theirs through their run path;
# only the programs from outside the family (the C and C++ callers) are
# given the prefix's lib/<arch>, as the README tells their users. Each step
# says what failed.
set -uo pipefail

build=$1
fakehost=$2
sources=$3

scratch=$(mktemp -d)
client_pid=
cleanup() {
  if [ -n "$client_pid" ]; then kill "$client_pid" 2>/dev/null; wait "$client_pid" 2>/dev/null; fi
  # The fake fax program this test registered ends with its queues; it is
  # told to go now, by its id.
  for pid in $(pgrep -f -- "--log $scratch/" 2>/dev/null); do kill "$pid" 2>/dev/null; done
  rm -rf "$scratch" 2>/dev/null || { sleep 1; rm -rf "$scratch"; }
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }
# shellcheck source=readme-examples.sh
. "$sources/readme-examples.sh"

# No program or library of the build tree looks in the current folder for
# the libraries it needs: an empty entry of a run path names that folder.
for file in "$build"/bin/* "$build"/lib/*.so*; do
  [ -f "$file" ] && readelf -h "$file" >/dev/null 2>&1 || continue
  runpath=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  case ":$runpath:" in
  ::) ;;
  *::*) fail "${file#"$build"/} looks in the current folder for its libraries (run path '$runpath')" ;;
  esac
done

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

# Nothing installed may point back into the build tree.
for file in $(find "$prefix" -type f \( -perm -u+x -o -name '*.so' \)); do
  if readelf -d "$file" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$file has the build tree in its library path"
  fi
done
for file in share/applications/kwvd-designer.desktop share/applications/kwvd-client.desktop \
            share/mime/packages/kwvd-wvd.xml share/icons/hicolor/scalable/apps/kwvd-designer.svg \
            share/kwvd/help/designer/index.html share/kwvd/help/client/index.html \
            share/icons/hicolor/48x48/apps/kwvd-designer.png share/icons/hicolor/256x256/apps/kwvd-client.png \
            share/kwvd/help/darvel/Darvel_Send.html \
            share/man/man1/KWVDDesigner.1.gz share/man/man1/kwvd-fax-client.1.gz \
            share/man/man1/kwvd-emuhost.1.gz share/man/man1/kwvd-settings.1.gz \
            share/kwvd/samples/sample.wvd share/kwvd/samples/acmelogo.png share/kwvd/CSDEF.FNT; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done

# The three public libraries where the dynamic linker looks, by soname.
public=$(dirname "$(find "$prefix" -name 'libKelpin.so.1' | head -1)")
[ -n "$public" ] && [ "$public" != . ] || fail "libKelpin.so.1 was not installed"
for library in Darvel_Send Kelpin Merrow2; do
  [ -e "$public/lib$library.so.1" ] || fail "lib$library.so.1 is not beside libKelpin.so.1"
  soname=$(readelf -d "$public/lib$library.so.1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "lib$library.so.1" ] || fail "lib$library.so.1 has the soname '$soname'"
done
[ ! -e "$prefix/lib/kwvd/libKelpin.so" ] || fail "Kelpin is still in the private folder"

# Every installed program, library and plug-in finds each library it names
# in the prefix, through its own run path, or on the system: a library of
# ours that the installation left out, or a run path that misses its folder,
# shows here by name, whichever program or library needs it.
unset KWVD_LIBRARY_PATH KWVD_DATA_DIR LD_LIBRARY_PATH
for file in $(find "$prefix" -type f \( -perm -u+x -o -name '*.so*' \)); do
  readelf -h "$file" >/dev/null 2>&1 || continue
  missing=$(ldd "$file" 2>/dev/null | awk '/not found/ { print $1 }' | tr '\n' ' ')
  [ -z "$missing" ] || fail "${file#"$prefix"/} needs ${missing% }, which it does not find"
done

# Each desktop entry starts an installed program, and freedesktop's
# validator has nothing to say of it, not even a hint.
for entry in "$prefix"/share/applications/*.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$prefix/bin/$program" ] || fail "${entry##*/} starts $program, which is not installed"
  said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed on ${entry##*/}: $said"
  [ -z "$said" ] || fail "desktop-file-validate on ${entry##*/}: $said"
done

export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
export KWVD_REGISTRY_DIR="$scratch/registry" KWVD_EMUHOST="$scratch/host" KWVD_SPOOLER="$scratch/spooler"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
bin="$prefix/bin"

# The designer prints the installed sample: it finds its libraries, the host
# library and the sample's logo. A machine without a printer gets the one
# message that says so, and nothing else.
"$bin/KWVDDesigner" -platform offscreen /p "$prefix/share/kwvd/samples/sample.wvd" >"$scratch/designer.out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  grep -q 'could not be printed: no printer is set up' "$scratch/designer.out" \
    || { cat "$scratch/designer.out" >&2; fail "the installed designer could not print the sample (status $status)"; }
fi
if grep -Eqi 'libMerrow2|was not found|could not be loaded|Failed to find|cannot be shown|Invalid' "$scratch/designer.out"; then
  cat "$scratch/designer.out" >&2
  fail "the installed designer missed a part of itself"
fi

# Printing is a module opened at the first print: an installation that lost
# it starts, and a print says why it cannot be done.
mv "$prefix/lib/kwvd/libkwvd_printing.so" "$scratch/libkwvd_printing.so"
"$bin/KWVDDesigner" -platform offscreen /p "$prefix/share/kwvd/samples/sample.wvd" >"$scratch/unprinted.out" 2>&1
status=$?
mv "$scratch/libkwvd_printing.so" "$prefix/lib/kwvd/libkwvd_printing.so"
[ "$status" -eq 1 ] && grep -q 'Printing is not available: .*libkwvd_printing.so' "$scratch/unprinted.out" \
  || { cat "$scratch/unprinted.out" >&2; fail "the designer without its printing module printed or did not say why (status $status)"; }

# The imaging core is opened at the first image: an installation that lost
# it, or holds another library in its place, starts, opens the sample and
# says why its logo cannot be shown.
core="$prefix/lib/kwvd/libPICTRA31.so"
mv "$core" "$scratch/libPICTRA31.so"
for case in 'missing:could not be loaded' 'another library:lacks an entry point'; do
  [ "${case%%:*}" = missing ] || cp "$prefix/lib/kwvd/libkwvd_printing.so" "$core"
  "$bin/KWVDDesigner" -platform offscreen /p "$prefix/share/kwvd/samples/sample.wvd" >"$scratch/noimaging.out" 2>&1
  status=$?
  rm -f "$core"
  [ "$status" -le 1 ] && grep -q "acmelogo.png cannot be shown: The imaging library libPICTRA31.so ${case#*:}" "$scratch/noimaging.out" \
    || { cat "$scratch/noimaging.out" >&2; fail "the designer with its imaging core ${case%%:*} did not say why the logo is not shown (status $status)"; }
done
mv "$scratch/libPICTRA31.so" "$core"

# The client on the emulated host, with the fake fax program answering from
# the sample queue: it loads the queue when it starts.
"$bin/kwvd-emuhost" init >/dev/null || fail "emuhost init failed"
system=$("$bin/kwvd-emuhost" system list | awk '$NF == "default" { print $1; exit }')
[ -n "$system" ] || fail "the emulated host has no default system"
profile='Software\Qorvane\Darvel Client'
settings() { "$bin/kwvd-settings" set user "$profile\\$1" "$2" "$3" "$4" || fail "kwvd-settings $*"; }
settings ClientAccess Library --text KWVD
settings ClientAccess RemoteProgram --text FAXPGM
settings ClientAccess Folder --text DARVEL
settings ClientAccess ImageFolder --text IMAGES
settings Options AutoLoadQueue --number 1
shared=$("$bin/kwvd-emuhost" path "\\\\$system\\QDLS\\DARVEL\\")
shared=${shared%/}
mkdir -p "$shared/IMAGES"
cp "$prefix/share/kwvd/samples/fax-queue.json" "$shared/fax-queue.json"
"$bin/kwvd-emuhost" library add "$system" KWVD >/dev/null 2>&1 || true
"$bin/kwvd-emuhost" program add "$system" KWVD/FAXPGM "$fakehost" \
  --library KWVD --fixture "$shared/fax-queue.json" --log "$shared/fake-fax-host.log" >/dev/null \
  || fail "the fake fax program could not be registered"

"$bin/kwvd-fax-client" -platform offscreen >"$scratch/client.out" 2>&1 &
client_pid=$!
# The queue is loaded once the host answered a queue request (codes 11-23)
# and ended it; bounded.
loaded=
for _ in $(seq 1 300); do
  if [ -f "$shared/fake-fax-host.log" ] && grep -Eq 'request code=(1[123]|2[123])' "$shared/fake-fax-host.log" \
     && grep -Eq 'reply code=98' "$shared/fake-fax-host.log"; then
    loaded=1
    break
  fi
  kill -0 "$client_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$loaded" ]; then
  cat "$scratch/client.out" >&2
  [ -f "$shared/fake-fax-host.log" ] && cat "$shared/fake-fax-host.log" >&2
  fail "the installed client did not load the queue"
fi
kill "$client_pid" 2>/dev/null
wait "$client_pid" 2>/dev/null
client_pid=

# Each program answers --help and --version, and has its man page.
for program in KWVDDesigner kwvd-fax-client kwvd-emuhost kwvd-settings; do
  env -u DISPLAY "$bin/$program" --help >"$scratch/help.out" 2>&1 || fail "$program --help ended with status $?"
  grep -q "^usage: $program" "$scratch/help.out" || { cat "$scratch/help.out" >&2; fail "$program --help gave no usage"; }
  env -u DISPLAY "$bin/$program" --version >"$scratch/version.out" 2>&1 || fail "$program --version ended with status $?"
  grep -Eq "^$program \(KWVD\) [0-9]+\.[0-9]+" "$scratch/version.out" \
    || { cat "$scratch/version.out" >&2; fail "$program --version gave no version"; }
  man -l "$prefix/share/man/man1/$program.1.gz" >/dev/null 2>&1 || fail "the man page of $program does not format"
done
[ ! -e "$bin/client" ] && [ ! -e "$bin/emuhost" ] || fail "a program is installed under its build-tree name"

# A C program against the installed header and pkg-config file.
pcfile=$(find "$prefix" -name Darvel_Send.pc | head -1)
[ -n "$pcfile" ] || fail "no pkg-config file for Darvel_Send"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pcfile")
for pc in Darvel_Send Kelpin Merrow2; do
  pkg-config --exists "$pc" || fail "no pkg-config file for $pc"
done
[ -f "$(pkg-config --variable=includedir Kelpin)/InstallerVariableBlock.h" ] || fail "Kelpin's header is not installed"
[ -f "$(pkg-config --variable=includedir Merrow2)/hostaccess/api/EntryPoints.h" ] || fail "Merrow2's headers are not installed"
[ -f "$(pkg-config --variable=includedir Darvel_Send)/Darvel_Send.h" ] || fail "Darvel_Send.h is not installed"
# shellcheck disable=SC2086 # KWVD_CALLER_CFLAGS holds several flags
cc -std=c11 -Wall -Wextra -Werror ${KWVD_CALLER_CFLAGS:-} -o "$scratch/darvel-caller" "$sources/darvel-caller.c" \
  $(pkg-config --cflags --libs Darvel_Send) \
  || fail "the C caller did not build against the installed header"
# In automation mode, with no display at all: the request confirms itself
# and the send-info file lands in the caller's folder.
key=KWVDINSTALL
section="Software\\Qorvane\\$key"
mkdir -p "$scratch/fax"
"$bin/kwvd-settings" set machine "$section\\Settings" filepath --text "$scratch/fax/" || fail "kwvd-settings"
"$bin/kwvd-settings" set machine "$section\\Automation" active --number 1 || fail "kwvd-settings"
"$bin/kwvd-settings" set machine "$section\\Automation" dir_code --text "0123 456" || fail "kwvd-settings"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_LIBRARY_PATH="$public" timeout 60 "$scratch/darvel-caller" "$key" </dev/null \
  >"$scratch/caller.out" 2>&1
status=$?
if [ "$status" -ne 0 ] || ! grep -q '^result=1$' "$scratch/caller.out" || [ ! -s "$scratch/fax/send.txt" ]; then
  cat "$scratch/caller.out" >&2
  fail "the C caller did not get a fax request (status $status)"
fi

# The three READMEs' examples against the installed headers and pkg-config
# files, the Kelpin and Merrow2 ones run.
mkdir -p "$scratch/examples"
build_readme_examples "$scratch/examples" "$sources/../.."
LD_LIBRARY_PATH="$public" run_readme_examples "$scratch/examples"

# A C++ caller that builds Merrow2 a page list and gives its translator a
# file, with nothing but Merrow2.pc: it links and runs.
# shellcheck disable=SC2046 # pkg-config's words are flags
c++ -std=c++20 -Wall -Wextra -Werror -o "$scratch/merrow2-pages" "$sources/merrow2-pages.cpp" \
  $(pkg-config --cflags --libs Merrow2) || fail "the page-list caller did not build against Merrow2.pc"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_LIBRARY_PATH="$public" timeout 60 \
  "$scratch/merrow2-pages" "$scratch/translated" </dev/null >"$scratch/pages.out" 2>&1
status=$?
grep -Eq '^pages=2 exported=0 translator=(yes|no) length=4$' "$scratch/pages.out" && [ "$status" -eq 0 ] \
  || { cat "$scratch/pages.out" >&2; fail "the page-list caller failed (status $status)"; }
echo "install test: passed"
