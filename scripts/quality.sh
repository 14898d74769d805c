#!/usr/bin/env bash
# The quality gates: the native suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, short libFuzzer runs, clang-tidy and cppcheck,
# TypeScript's checker over the page's script, and a brief benchmark run
# that shows the per-frame figures. Exits non-zero on any finding. Assumes
# `bash scripts/setup.sh --all` has run.
#
#   bash scripts/quality.sh               every gate, fuzzing 8 s a target
#   bash scripts/quality.sh fuzz [SECS]   only the fuzzers, SECS (600) each, all at
#                                         once on the machine's cores (at most
#                                         KELVO_FUZZ_WORKERS processes), keeping what
#                                         they find in build-fuzz/corpus
source "$(dirname "$0")/lib.sh"
started=$SECONDS
mode=all
fuzz_seconds=8
if [ "${1:-}" = "fuzz" ]; then
  mode=fuzz
  fuzz_seconds=${2:-600}
elif [ $# -gt 0 ]; then
  printf 'usage: bash scripts/quality.sh [fuzz [SECONDS]]\n' >&2
  exit 2
fi

fail() {
  printf 'quality: %s\n' "$*" >&2
  exit 1
}

step() {
  printf '== %s (%ds)\n' "$1" $((SECONDS - started))
}

# Runs a command with its output in a log, shown only when the command fails.
logged() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    fail "failed: $* (log: $log)"
  fi
}

for tool in clang clang++ clang-tidy cppcheck npm; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run bash scripts/setup.sh --all"
done

# Every sanitizer report ends the process with an error. Initialisation
# order is checked too: the plugin's globals are set up by the loader.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"

# One clang build serves the sanitizers and the fuzzers: the native suite
# and the libFuzzer targets, all under ASan and UBSan, the host and the
# runner with libFuzzer's coverage too, which the tests do not notice.
# -O1 is what the sanitizers are tuned for, and builds much faster than -O2.
#   instrumented [TARGET...]   every target when none is named
instrumented() {
  mkdir -p build-asan
  CC=clang CXX=clang++ logged build-asan/quality-configure.log configure build-asan \
    -DKELVO_SANITIZE=ON -DKELVO_FUZZ=ON -DKELVO_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  logged build-asan/quality-build.log cmake --build build-asan -j "$jobs" "${targets[@]}"
}

sanitizers() {
  step "sanitizers: the native suite and the fuzzers, built in build-asan"
  instrumented
  # Reports also go to files, so that one from a process whose exit status a
  # test does not look at (kelvo-sim run by a test) is still seen.
  local reports="$root/build-asan/sanitizer-reports" status=0
  rm -rf "$reports"
  mkdir -p "$reports"
  (cd build-asan && ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/asan" \
    UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/ubsan" \
    ctest --output-on-failure -j "$jobs" >ctest.log 2>&1) || status=$?
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$reports")" ]; then
    cat build-asan/ctest.log >&2
    for report in "$reports"/*; do
      if [ -e "$report" ]; then
        printf -- '-- %s\n' "$report" >&2
        cat "$report" >&2
      fi
    done
    fail "the native suite failed under the sanitizers"
  fi
  tail -n 3 build-asan/ctest.log
}

# One target from its seeds in the repo; what it finds goes to
# build-fuzz/corpus, never into the seed folders. The smoke starts from the
# seeds alone each time, one process a target. The fuzz mode runs WORKERS
# processes a target in libFuzzer's fork mode: each works for a while and
# ends, so what an input leaves behind cannot pile up over a long run.
# Paths are absolute: the settings fuzzer works inside its own game folder.
#   fuzz NAME MAX_LEN WORKERS [LIBFUZZER OPTION...]
fuzz() {
  local name=$1 max_len=$2 workers=$3
  shift 3
  [ "$mode" = fuzz ] || rm -rf "build-fuzz/corpus/$name"
  mkdir -p "build-fuzz/corpus/$name" build-fuzz/artifacts
  local spread=()
  [ "$mode" = fuzz ] && spread=(-fork="$workers")
  "build-asan/kelvo-fuzz-$name" "${spread[@]}" -max_total_time="$fuzz_seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$root/build-fuzz/artifacts/$name-" "$@" \
    "$root/build-fuzz/corpus/$name" "$root/fuzz/corpus/$name" >"build-fuzz/fuzz-$name.log" 2>&1
}

# The inputs a target ran: "Done N runs" of a single process, the last
# "#N:" line of fork mode.
inputs_run() {
  local log=$1
  grep -oE '^Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' ||
    grep -oE '^#[0-9]+:' "$log" | tail -n 1 | tr -d '#:'
}

# The resident memory of each target's processes, in MB, every 30 s.
sample_memory() {
  local name pid kb
  while sleep 30; do
    for name in "$@"; do
      pid="${name}_pid"
      pid=${!pid}
      # The process and all below it: fork mode starts its workers through sh.
      kb=$(ps -e -o pid=,ppid=,rss= | awk -v top="$pid" '{ up[$1] = $2; rss[$1] = $3 }
        END { for (p in rss) { q = p; while (q != top && q in up) q = up[q]; if (q == top) s += rss[p] }
              print s + 0 }')
      [ "$kb" -gt 0 ] && echo $((kb / 1024)) >>"build-fuzz/fuzz-$name.memory"
    done
  done
}

fuzzing() {
  # Of the workers, a quarter for the profile functions' file model (some
  # thousands of inputs a second each), an eighth for the scenario runner,
  # the rest for the start-up path (some hundreds a second each).
  local workers=1 profile_workers=1 scenario_workers=1 settings_workers=1
  if [ "$mode" = fuzz ]; then
    workers=${KELVO_FUZZ_WORKERS:-$jobs}
    profile_workers=$(( workers / 4 > 1 ? workers / 4 : 1 ))
    scenario_workers=$(( workers / 8 > 1 ? workers / 8 : 1 ))
    settings_workers=$(( workers - profile_workers - scenario_workers > 1 ? workers - profile_workers - scenario_workers : 1 ))
    step "fuzzing: $fuzz_seconds s, $settings_workers + $profile_workers + $scenario_workers processes"
  else
    step "fuzzing: $fuzz_seconds s a target"
  fi
  # With every gate, the sanitizers' step has built them already.
  [ "$mode" = all ] || instrumented kelvo-fuzz-settings kelvo-fuzz-profile kelvo-fuzz-scenario
  mkdir -p build-fuzz
  local name
  for name in settings profile scenario; do
    rm -f "build-fuzz/fuzz-$name.memory" build-fuzz/artifacts/"$name"-*
  done
  # All at once. Every load of the scenario fuzzer's plugin leaves the host
  # object behind (see scripts/lsan-suppressions.txt), so libFuzzer's leak
  # check after each input would run on every one; the check at exit still runs.
  fuzz settings 4096 "$settings_workers" &
  local settings_pid=$!
  fuzz profile 512 "$profile_workers" &
  local profile_pid=$!
  fuzz scenario 2048 "$scenario_workers" -detect_leaks=0 &
  local scenario_pid=$!
  sample_memory settings profile scenario &
  local sampler_pid=$!
  local pid failed=
  for name in settings profile scenario; do
    pid="${name}_pid"
    if ! wait "${!pid}" || compgen -G "build-fuzz/artifacts/$name-*" >/dev/null; then
      failed="$failed $name"
    fi
  done
  kill "$sampler_pid" 2>/dev/null || true
  wait "$sampler_pid" 2>/dev/null || true
  for name in $failed; do
    tail -n 60 "build-fuzz/fuzz-$name.log" >&2
    fail "the $name fuzzer found a problem (log: build-fuzz/fuzz-$name.log, input: build-fuzz/artifacts/)"
  done
  local memory
  for name in settings profile scenario; do
    memory=
    if [ -s "build-fuzz/fuzz-$name.memory" ]; then
      memory=$(awk 'NR == 1 { first = $1 } { if ($1 > high) high = $1; last = $1 }
        END { printf ", memory %d MB at first, %d MB at last, %d MB at most", first, last, high }' \
        "build-fuzz/fuzz-$name.memory")
    fi
    echo "$name: $(inputs_run "build-fuzz/fuzz-$name.log") inputs$memory"
  done
}

# The sources of the given folders in a compile database, once each. Not
# picture/stb_impl.cpp, which only compiles the stb headers.
sources() {
  grep -o '"file": "[^"]*"' "$1/compile_commands.json" | sed 's/^"file": "//; s/"$//' | sort -u |
    grep -E "^$root/($2)/" | grep -v '/picture/stb_impl\.cpp$'
}

# clang-tidy's verdicts are kept beneath the user's cache folder: a file
# passes again without a run while its text, its compile command, every
# header of ours, .clang-tidy and the tools are as they were when it passed.
# Paths in the key are relative to the clone and its build folder, so
# another clone of the same commit finds them too.
tidy_cache=${KELVO_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvo-tidy}

# "DB FILE" lines in, "DB FILE KEY" lines out.
tidy_keys() {
  local common db file command
  common=$({ clang-tidy --version; clang++ --version; cat .clang-tidy
    dpkg-query -W 'libstdc++-*-dev' 2>/dev/null || true
    find . -path './build*' -prune -o -name node_modules -prune -o -name '*.h' -print | LC_ALL=C sort |
      xargs sha256sum; } | sha256sum | cut -c1-64)
  while read -r db file; do
    command=$(grep -F -B1 "\"file\": \"$file\"" "$db/compile_commands.json" | grep '"command"')
    command=${command//"$root/$db"/@build}
    command=${command//"$root"/@root}
    echo "$db $file $({ echo "$common $command"; cat "$file"; } | sha256sum | cut -c1-64)"
  done <"$1"
}

analysis() {
  step "static analysis: clang-tidy and cppcheck"
  mkdir -p build-tidy
  # A database from clang: gcc's has gcc-only flags that clang-tidy rejects.
  # The tests are left out (gtest's macros); the fuzzers come from build-asan.
  CC=clang CXX=clang++ logged build-tidy/quality-configure.log configure build-tidy \
    -DKELVO_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  {
    sources build-tidy 'plugin|layout|render|interaction|sim|picture|winapi|platform|scenario|check|runner|tools|bench' | sed 's/^/build-tidy /'
    sources build-asan 'fuzz' | sed 's/^/build-asan /'
  } >build-tidy/files.txt
  [ -s build-tidy/files.txt ] || fail "no sources found for clang-tidy"
  tidy_keys build-tidy/files.txt >build-tidy/keyed.txt
  mkdir -p "$tidy_cache"
  local status=0 total fresh
  total=$(wc -l <build-tidy/keyed.txt)
  while read -r db file key; do
    [ -e "$tidy_cache/$key" ] || echo "$db $file $key"
  done <build-tidy/keyed.txt >build-tidy/to-check.txt
  fresh=$(wc -l <build-tidy/to-check.txt)
  # A file that passes leaves its key in the cache.
  xargs -r -P "$jobs" -L 1 sh -c 'out=$(clang-tidy -p "$1" --quiet "$2" 2>/dev/null); status=$?
      [ -z "$out" ] || printf "%s\n" "$out"
      [ "$status" -ne 0 ] || [ -n "$out" ] || touch "$0/$3"; exit $status' \
    "$tidy_cache" <build-tidy/to-check.txt >build-tidy/clang-tidy.log || status=$?
  if [ "$status" -ne 0 ] || grep -qE '(warning|error):' build-tidy/clang-tidy.log; then
    cat build-tidy/clang-tidy.log >&2
    fail "clang-tidy has findings"
  fi
  echo "clang-tidy: $total files, no findings ($fresh checked, $((total - fresh)) unchanged since they passed)"

  local flags=(--enable=warning,style,performance,portability --std=c++20 --inline-suppr --quiet
    -j "$jobs" --error-exitcode=1 --suppressions-list=scripts/cppcheck-suppressions.txt
    --template='{file}:{line}: {severity} {id}: {message}')
  # The database names the generated font source, which must exist to load;
  # its bytes are data, not code to check.
  logged build-tidy/quality-font.log cmake --build build-tidy --target kelvo-embedded-font
  logged build-tidy/cppcheck.log cppcheck "${flags[@]}" --project=build-tidy/compile_commands.json \
    -i build-tidy/generated
  logged build-asan/cppcheck.log cppcheck "${flags[@]}" --project=build-asan/compile_commands.json \
    --file-filter='fuzz/*'
  echo "cppcheck: no findings"
}

# The page's script (the ES modules of web/page), strictly, with TypeScript
# from tests/browser's lock file (web/tsconfig.json), against the types of
# the packages the page imports (web/page's lock file).
page_script() {
  step "the page's script: TypeScript's checker"
  mkdir -p build
  logged build/quality-npm.log npmPackages
  logged build/quality-npm.log npmPackages web/page
  if ! tests/browser/node_modules/.bin/tsc -p web >build/quality-tsc.log 2>&1; then
    cat build/quality-tsc.log >&2
    fail "TypeScript's checker has findings in the page's script"
  fi
  echo "tsc: $(find web/page -name node_modules -prune -o -name '*.js' -print | wc -l) modules, no findings"
}

benchmark() {
  step "benchmark: kelvo-bench, kelvo-check-bench and kelvo-png-bench, briefly (figures only, never a failure on time)"
  mkdir -p build
  [ -f build/CMakeCache.txt ] || logged build/quality-configure.log configure build
  logged build/quality-bench.log cmake --build build -j "$jobs" --target kelvo-bench kelvo-check-bench kelvo-png-bench
  build/kelvo-bench --benchmark_min_time=0.05 2>/dev/null
  build/kelvo-check-bench --benchmark_min_time=0.05 2>/dev/null
  build/kelvo-png-bench --benchmark_min_time=0.05 2>/dev/null
}

if [ "$mode" = fuzz ]; then
  fuzzing
  step "the fuzzers found nothing"
else
  sanitizers
  fuzzing
  analysis
  page_script
  benchmark
  step "all quality gates passed"
fi
