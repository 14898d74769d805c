#!/usr/bin/env bash
# Kelvo Studio in real browsers: builds the page (scripts/studio.sh, once
# for the WebAssembly leg too), installs puppeteer-core from the lock file
# (no browser download) and runs every test file in Debian's headless
# chromium and in Debian's headless Firefox ESR (KELVO_BROWSER), both at
# once, each line of a browser's output under its name. Without a browser or npm it
# says so and skips; with CI=true a skip fails.
#   bash tests/browser/run.sh [chromium|firefox]...   the browsers given, or both
source "$(dirname "$0")/../../scripts/lib.sh"

browsers=("$@")
[ ${#browsers[@]} -gt 0 ] || browsers=(chromium firefox)
declare -A executable=([chromium]=chromium [firefox]=firefox-esr)
for name in "${browsers[@]}"; do
  [ -n "${executable[$name]:-}" ] || { echo "browser-tests: no browser $name (chromium or firefox)" >&2; exit 2; }
  command -v "${executable[$name]}" >/dev/null ||
    skipLeg browser-tests "no ${executable[$name]} (bash scripts/setup.sh --web installs it)"
done
command -v npm >/dev/null || skipLeg browser-tests "no npm (bash scripts/setup.sh --web installs it)"

bash scripts/studio.sh >/dev/null
# The lock file decides; puppeteer-core never fetches a browser of its own.
npmPackages
cd tests/browser
# The browsers at once, even on two cores: much of a test is waiting on the
# browser. Each one's output is shown whole when it ends, each line under
# its name.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A pids
for name in "${browsers[@]}"; do
  (began=$SECONDS
    status=0
    KELVO_BROWSER=$name node --test >"$work/$name.log" 2>&1 || status=$?
    echo "$status $((SECONDS - began))" >"$work/$name.ended") &
  pids[$name]=$!
done
failed=()
for name in "${browsers[@]}"; do
  wait "${pids[$name]}"
  sed "s/^/[$name] /" "$work/$name.log"
  read -r status seconds <"$work/$name.ended"
  if [ "$status" -eq 0 ]; then
    echo "browser-tests: $name passed ($seconds s)"
  else
    failed+=("$name")
    echo "browser-tests: $name FAILED ($seconds s)"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "browser-tests: failed in ${failed[*]}"; exit 1; }
