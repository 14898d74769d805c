#!/usr/bin/env bash
# Compiles the plugin and the runner in the build forms packagers use:
# Release with g++, with clang++, and with MinGW-w64 for Windows, all three
# at once, in build-rel-gcc, build-rel-clang and build-rel-mingw. Compile
# only; warnings are errors, as in all our builds.
source "$(dirname "$0")/lib.sh"

declare -A forms=(
  [gcc]="-DCMAKE_CXX_COMPILER=g++"
  [clang]="-DCMAKE_CXX_COMPILER=clang++"
  [mingw]="-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake"
)
started=$SECONDS
share=$(((jobs + 2) / 3))

build() {
  local dir=build-rel-$1
  # shellcheck disable=SC2086 # the form's options are words
  configure "$dir" -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF ${forms[$1]} &&
    cmake --build "$dir" -j "$share" --target kelvo kelvo-sim
}

declare -A pids
for form in gcc clang mingw; do
  mkdir -p "build-rel-$form"
  build "$form" >"build-rel-$form/forms.log" 2>&1 &
  pids[$form]=$!
done
failed=0
for form in gcc clang mingw; do
  if wait "${pids[$form]}"; then
    echo "  ok    Release, $form"
  else
    failed=1
    echo "  FAIL  Release, $form (log: build-rel-$form/forms.log)"
    grep -E 'error|warning' "build-rel-$form/forms.log" | head -20 | sed 's/^/    /'
  fi
done
echo "build-forms: $((SECONDS - started)) s"
[ "$failed" -eq 0 ]
