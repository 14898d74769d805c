#!/usr/bin/env bash
# Kelvo Studio: builds build-web/kelvo-studio.html, the plugin and the
# simulated game in one self-contained page, with Debian's emscripten, and
# prints its path. The same build holds kelvo-sim.js, the scenario runner
# for node that scripts/wasm-leg.sh and the browser tests use.
source "$(dirname "$0")/lib.sh"

bash scripts/setup.sh --web
# The bundler of the page's script, from its lock file.
npmPackages web/page
# emscripten's tools run on node and want Debian's acorn, which a node of
# another origin does not look for.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
configure build-web -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
cmake --build build-web -j "$jobs" >/dev/null
echo "$root/build-web/kelvo-studio.html"
