#!/usr/bin/env bash
# Kelvo Studio in real browsers: builds the page (scripts/studio.sh, once
# for the WebAssembly leg too), installs puppeteer-core from the lock file
# (no browser download) and runs every test file in Debian's headless
# chromium and then in Debian's headless Firefox ESR (KELVO_BROWSER), each
# line of a browser's output under its name. Without a browser or npm it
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
cd tests/browser
# The lock file decides; puppeteer-core never fetches a browser of its own.
npm ci --no-audit --no-fund --loglevel=error >/dev/null
failed=()
for name in "${browsers[@]}"; do
  started=$SECONDS
  status=0
  KELVO_BROWSER=$name node --test 2>&1 | sed -u "s/^/[$name] /" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "browser-tests: $name passed ($((SECONDS - started)) s)"
  else
    failed+=("$name")
    echo "browser-tests: $name FAILED ($((SECONDS - started)) s)"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "browser-tests: failed in ${failed[*]}"; exit 1; }
