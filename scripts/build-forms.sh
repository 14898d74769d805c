#!/usr/bin/env bash
# Compiles the build forms packagers use, all three at once, warnings as
# errors as in all our builds: Release with g++ whole, tests included, as
# `cmake -DCMAKE_BUILD_TYPE=Release` gives it (build-rel-gcc, or the folder
# KELVO_RELEASE_GCC names, which scripts/test.sh has built so already), and
# the plugin and the runner in Release with clang++ (build-rel-clang) and
# with MinGW-w64 for Windows (build-rel-mingw). Then installs the g++ form
# into a fresh prefix and runs a shipped scenario from there.
source "$(dirname "$0")/lib.sh"

declare -A forms=(
  [gcc]="${releaseGcc[*]}"
  [clang]="-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DKELVO_TESTS=OFF"
  [mingw]="${releaseMingw[*]}"
)
declare -A dirs=([gcc]=${KELVO_RELEASE_GCC:-build-rel-gcc} [clang]=build-rel-clang [mingw]=build-rel-mingw)
started=$SECONDS
share=$(((jobs + 2) / 3))

build() {
  local dir=${dirs[$1]} targets=(--target kelvo kelvo-sim)
  [ "$1" != gcc ] || targets=()
  # shellcheck disable=SC2086 # the form's options are words
  configure "$dir" ${forms[$1]} &&
    cmake --build "$dir" -j "$share" "${targets[@]}"
}

declare -A pids
for form in gcc clang mingw; do
  mkdir -p "${dirs[$form]}"
  build "$form" >"${dirs[$form]}/forms.log" 2>&1 &
  pids[$form]=$!
done
failed=0
for form in gcc clang mingw; do
  if wait "${pids[$form]}"; then
    echo "  ok    Release, $form (${dirs[$form]})"
  else
    failed=1
    echo "  FAIL  Release, $form (log: ${dirs[$form]}/forms.log)"
    # awk reads the whole log: a reader that stopped early would end the
    # writer with SIGPIPE, and this script with it, before the other forms.
    awk '/error|warning/ && shown++ < 20 { print "    " $0 }' "${dirs[$form]}/forms.log"
  fi
done
[ "$failed" -eq 0 ] || exit 1

# The installed runner must load the plugin installed beside it, not the
# build folder's, and give the scenario's known trace.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
cmake --install "${dirs[gcc]}" --prefix "$prefix" >/dev/null
(cd "$work" && LD_DEBUG=files "$prefix/bin/kelvo-sim" --dir game "$prefix/share/kelvo-hud/scenarios/frame.scn" \
  >trace 2>loads) || { cat "$work/loads" >&2; exit 1; }
if ! grep -qF "file=$prefix/lib/kelvo-hud/kelvo.so " "$work/loads"; then
  echo "  FAIL  install: the installed kelvo-sim did not load $prefix/lib/kelvo-hud/kelvo.so"
  exit 1
fi
cmp -s "$work/trace" scenarios/expected/frame.trace || { echo "  FAIL  install: frame.scn's trace differs"; exit 1; }
echo "  ok    installed: $("$prefix/bin/kelvo-sim" --version), frame.scn as known, $(find "$prefix" -type f | wc -l) files"
echo "build-forms: $((SECONDS - started)) s"
