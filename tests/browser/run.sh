#!/usr/bin/env bash
# Kelvo Studio in a real browser: builds the page (scripts/studio.sh, once
# for the WebAssembly leg too), installs puppeteer-core from the lock file
# (no browser download) and runs the tests in Debian's headless chromium.
# Without chromium or npm it says so and skips; with CI=true a skip fails.
source "$(dirname "$0")/../../scripts/lib.sh"

command -v chromium >/dev/null || skipLeg browser-tests "no chromium (bash scripts/setup.sh --web installs it)"
command -v npm >/dev/null || skipLeg browser-tests "no npm (bash scripts/setup.sh --web installs it)"

bash scripts/studio.sh >/dev/null
cd tests/browser
# The lock file decides; puppeteer-core never fetches a browser of its own.
npm ci --no-audit --no-fund --loglevel=error >/dev/null
node --test
