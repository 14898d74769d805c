# The prologue every script in scripts/ sources first:
#   source "$(dirname "$0")/lib.sh"
# Strict mode, the repository's root as the working folder ($root), the
# machine's processor count ($jobs), and the build-folder helper.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)
jobs=$(nproc)

# Debian's ccache, where installed, launches every compiler of our builds
# (KELVO_CCACHE=OFF goes without). Paths beneath the clone are hashed
# relative to it and the build folder's own path not at all, so another
# clone of the same commit finds the objects in the one cache, by default
# ~/.cache/ccache.
launcher=()
if command -v ccache >/dev/null && [ "${KELVO_CCACHE:-ON}" != OFF ]; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Configures a build folder as our scripts and CI build, warnings as errors,
# through ccache where there is one:
#   configure DIR [CMAKE OPTION...]
# Only cmake's complaints are shown.
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" --no-warn-unused-cli -DKELVO_WERROR=ON "${launcher[@]}" "$@" >/dev/null
}

# The Release form packagers build with g++, tests included, as
# `cmake -DCMAKE_BUILD_TYPE=Release` gives it. scripts/test.sh builds build/
# so, which scripts/build-forms.sh then takes as that form.
releaseGcc=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DKELVO_TESTS=ON)

# The Windows form, the plugin and the runner in Release with MinGW-w64,
# built once in build-rel-mingw for the build forms and the Wine leg alike.
releaseMingw=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKELVO_TESTS=OFF)

# A folder's npm packages from its lock file (tests/browser's puppeteer-core
# and TypeScript by default; web/page's esbuild), installed anew only when
# the lock has changed since the last install, so that legs running at once
# never find the folder half replaced.
#   npmPackages [DIR]
npmPackages() {
  local dir=${1:-tests/browser}
  cmp -s "$dir/package-lock.json" "$dir/node_modules/.kelvo-installed-lock" && return 0
  npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error >/dev/null
  cp "$dir/package-lock.json" "$dir/node_modules/.kelvo-installed-lock"
}

# Ends a leg that cannot run on this machine, saying why: a success, except
# under CI (CI=true), where every leg must run.
#   skipLeg NAME REASON
skipLeg() {
  echo "$1: SKIPPED: $2"
  if [ "${CI:-}" = "true" ]; then
    echo "$1: a skip fails under CI"
    exit 1
  fi
  exit 0
}
