#!/usr/bin/env bash
# The main job: builds the plugin and the simulated game, runs the demo
# scenario and writes its trace and pictures to out/demo/.
source "$(dirname "$0")/lib.sh"

bash scripts/setup.sh
cmake -S . -B build -DKELVO_WERROR=ON -DKELVO_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" >/dev/null

rm -rf out/demo
mkdir -p out/demo
build/kelvo-sim --dir out/demo/game scenarios/demo.scn > out/demo/trace.txt
echo "trace:    $(pwd)/out/demo/trace.txt ($(wc -l < out/demo/trace.txt) lines)"
echo "pictures: $(pwd)/out/demo/"
ls out/demo/*.png 2>/dev/null | sed 's/^/  /'
