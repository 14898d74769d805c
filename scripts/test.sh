#!/usr/bin/env bash
# Builds and runs every test: the native suite, the Release build forms
# (compiled, one installed and run), the quality gates (sanitizers, fuzz
# smokes, static analysis), the Windows DLL under Wine, and the WebAssembly
# builds: the runner under node and the studio page in Chromium and Firefox
# ESR. At the end, and on a failure, it prints the seconds each leg took.
source "$(dirname "$0")/lib.sh"

legs=()
leg() {
  local name=$1 started=$SECONDS
  shift
  echo "== $name"
  "$@"
  legs+=("$name|$((SECONDS - started))")
}
timings() {
  local status=$? entry
  echo "== seconds per leg${launcher[0]:+ (compilers through ccache)}"
  for entry in "${legs[@]}"; do printf '  %-64s %5d\n' "${entry%|*}" "${entry##*|}"; done
  printf '  %-64s %5d\n' total "$SECONDS"
  [ "$status" -eq 0 ] || echo "  (stopped by a failure after these legs)"
}
trap timings EXIT

# build/ is the Release g++ form, so that the build forms need not build it
# again.
native() {
  configure build "${releaseGcc[@]}"
  cmake --build build -j "$jobs" >/dev/null
  (cd build && ctest --output-on-failure --no-tests=error -j "$jobs")
}

leg "setup" bash scripts/setup.sh --all
leg "native build and tests" native
leg "Release builds with g++, clang++ and MinGW-w64, and an install" env KELVO_RELEASE_GCC=build bash scripts/build-forms.sh
leg "quality gates" bash scripts/quality.sh
leg "Windows DLL under Wine" bash scripts/wine-leg.sh
leg "WebAssembly: kelvo-sim under node" bash scripts/wasm-leg.sh
leg "Kelvo Studio in Chromium and Firefox ESR" bash tests/browser/run.sh
