#!/usr/bin/env bash
# Builds and runs every test: the native suite, the Release build forms
# (compiled, one installed and run), the quality gates (sanitizers, fuzz
# smokes, static analysis), the Windows DLL under Wine, and the WebAssembly
# builds: the runner under node and the studio page in Chromium and Firefox
# ESR, whose pure parts node's test runner tests first (tests/page). At the
# end, and on a failure, it prints the seconds each leg took.
#
# Once the native build and the build forms are done, the quality gates run
# beside the other legs, which run one after another: much of those legs is
# one process at a time (Wine, node) or waiting on a browser, which leaves a
# core to the gates' builds. The other legs' output is shown as each ends.
source "$(dirname "$0")/lib.sh"

legs=()
besideNote=""
leg() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  legs+=("$name|$((SECONDS - started))")
  return "$status"
}
# A process and all it has started, the newest first.
stopTree() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do stopTree "$child"; done
  kill "$1" 2>/dev/null || true
}
timings() {
  local status=$? entry
  [ -z "${besidePid:-}" ] || stopTree "$besidePid"
  echo "== seconds per leg${launcher[0]:+ (compilers through ccache)}"
  for entry in "${legs[@]}"; do printf '  %-64s %5d\n' "${entry%|*}" "${entry##*|}"; done
  printf '  %-64s %5d\n' total "$SECONDS"
  [ -z "$besideNote" ] || echo "  $besideNote"
  [ "$status" -eq 0 ] || echo "  (stopped by a failure after these legs)"
  [ -z "${work:-}" ] || rm -rf "$work"
}
trap timings EXIT

# The packages, and the browser tests' and the page's before any leg may
# want them (the gates' type check reads the page's, the page's build
# installs them too).
setup() {
  bash scripts/setup.sh --all && npmPackages && npmPackages web/page
}

# build/ is the Release g++ form, so that the build forms need not build it
# again.
native() {
  configure build "${releaseGcc[@]}"
  cmake --build build -j "$jobs" >/dev/null
  (cd build && ctest --output-on-failure --no-tests=error -j "$jobs")
}

# The legs beside the gates, one after another, each into its own log with
# its exit status and seconds; the first failure ends them.
besideLegs=("Windows DLL under Wine|bash scripts/wine-leg.sh"
  "WebAssembly: kelvo-sim under node|bash scripts/wasm-leg.sh"
  "Kelvo Studio in Chromium and Firefox ESR|bash tests/browser/run.sh")
beside() {
  local i entry started status
  for i in "${!besideLegs[@]}"; do
    entry=${besideLegs[$i]}
    started=$SECONDS
    status=0
    ${entry#*|} >"$work/leg$i.log" 2>&1 || status=$?
    echo "$status $((SECONDS - started))" >"$work/leg$i.ended"
    [ "$status" -eq 0 ] || return 0
  done
}

leg "setup" setup
leg "Kelvo Studio's page: its pure parts under node's test runner" node --test tests/page/
leg "native build and tests" native
leg "Release builds with g++, clang++ and MinGW-w64, and an install" env KELVO_RELEASE_GCC=build bash scripts/build-forms.sh

work=$(mktemp -d)
beside &
besidePid=$!
failed=0
leg "quality gates" bash scripts/quality.sh || failed=$?
besideNote="(* ran beside the quality gates)"
for i in "${!besideLegs[@]}"; do
  entry=${besideLegs[$i]}
  while [ ! -e "$work/leg$i.ended" ] && kill -0 "$besidePid" 2>/dev/null; do sleep 1; done
  [ -e "$work/leg$i.ended" ] || break
  read -r status seconds <"$work/leg$i.ended"
  echo "== ${entry%|*} (beside the quality gates)"
  cat "$work/leg$i.log"
  legs+=("${entry%|*} *|$seconds")
  [ "$status" -eq 0 ] || { echo "test: ${entry%|*} failed, exit status $status"; failed=$status; break; }
done
wait "$besidePid"
besidePid=
exit "$failed"
