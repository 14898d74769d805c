#!/usr/bin/env bash
# Writes the known trace of every shipped scenario anew, from the native
# build. Read the difference (git diff scenarios/expected) before you commit.
source "$(dirname "$0")/lib.sh"
cmake --build build -j "$(nproc)" >/dev/null
mkdir -p scenarios/expected
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for scenario in scenarios/*.scn; do
  name=$(basename "$scenario" .scn)
  (cd "$work" && "$OLDPWD/build/kelvo-sim" "$OLDPWD/$scenario") > "scenarios/expected/$name.trace"
done
git status --short scenarios/expected
