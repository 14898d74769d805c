#!/usr/bin/env bash
# Builds and runs every test: the native suite, the Release build forms
# (compiled, one installed and run), the quality gates (sanitizers, fuzz
# smokes, static analysis), the Windows DLL under Wine, and the WebAssembly
# builds: the runner under node and the studio page in a browser.
source "$(dirname "$0")/lib.sh"

bash scripts/setup.sh --all

echo "== native build and tests"
cmake -S . -B build -DKELVO_WERROR=ON -DKELVO_TESTS=ON >/dev/null
cmake --build build -j "$jobs" >/dev/null
(cd build && ctest --output-on-failure --no-tests=error -j "$jobs")

echo "== Release builds with g++, clang++ and MinGW-w64, and an install"
bash scripts/build-forms.sh

echo "== quality gates"
bash scripts/quality.sh

echo "== Windows DLL under Wine"
bash scripts/wine-leg.sh

echo "== WebAssembly: kelvo-sim under node, and Kelvo Studio in the browser"
bash scripts/wasm-leg.sh
bash tests/browser/run.sh
