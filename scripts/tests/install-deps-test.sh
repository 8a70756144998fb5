#!/usr/bin/env bash
# scripts/install-deps against a stand-in dpkg-query and apt-get: a package
# another program's dpkg run left with its triggers pending counts as there,
# and a package that is really missing is installed by an apt-get told to
# wait for that run's lock.
set -euo pipefail

script="$(cd "$(dirname "$0")/.." && pwd)/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# dpkg-query answers from $work/status (lines "package status..."), any
# other package as not installed; apt-get records its arguments and, unless
# told to wait for the lock, fails as it does under another run's lock.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package="${!#}"
line=$(grep -m1 "^$package " "$STATUS_FILE" || true)
[ -n "$line" ] || { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
printf '%s' "${line#* }"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$APT_LOG"
case "$*" in *DPkg::Lock::Timeout=*) exit 0 ;; esac
echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2
exit 100
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

packages=$(sed -n '/^packages=(/,/^)/p' "$script" | sed '1d;$d' | tr -s ' \n' '\n' | sed '/^$/d')

run_case() {
  local name="$1" pending="$2" absent="$3" expect_apt="$4"
  : >"$work/status"
  : >"$work/apt.log"
  for p in $packages; do
    if [ "$p" = "$absent" ]; then continue; fi
    if [ "$p" = "$pending" ]; then
      echo "$p install ok triggers-pending" >>"$work/status"
    else
      echo "$p install ok installed" >>"$work/status"
    fi
  done
  local status=0
  PATH="$work/bin:$PATH" STATUS_FILE="$work/status" APT_LOG="$work/apt.log" \
    bash "$script" >"$work/out" 2>&1 || status=$?
  if [ "$expect_apt" = no ]; then
    if [ "$status" -ne 0 ] || [ -s "$work/apt.log" ]; then
      echo "FAIL $name: exit $status, apt-get called: $(cat "$work/apt.log")"; cat "$work/out"
      failures=$((failures + 1))
    fi
  else
    if [ "$status" -ne 0 ] || ! grep -q -- "-o DPkg::Lock::Timeout=[1-9].* install .*$absent" "$work/apt.log"; then
      echo "FAIL $name: exit $status, apt-get not asked to wait for the lock: $(cat "$work/apt.log")"; cat "$work/out"
      failures=$((failures + 1))
    fi
  fi
}

run_case TriggersPendingIsPresent qt6-base-dev "" no
run_case MissingPackageWaitsForTheLock "" xdotool yes

[ "$failures" -eq 0 ] && echo "install-deps-test: passed"
exit "$failures"
