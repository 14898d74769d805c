# Quality gates beyond the tests: the libFuzzer targets and the per-frame
# benchmark. scripts/quality.sh drives them; docs/quality.md tells how.

option(KELVO_FUZZ "Build the libFuzzer targets (clang, with KELVO_SANITIZE)" OFF)

# clang links its sanitizer runtimes into the executable, so an instrumented
# shared module leaves their symbols to be found when it is loaded, and the
# plugin's --no-undefined check cannot hold. gcc's runtimes are shared
# libraries and keep the check.
if(KELVO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_link_options(kelvo PRIVATE -Wl,-z,undefs)
endif()

if(KELVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT KELVO_SANITIZE)
    message(FATAL_ERROR "KELVO_FUZZ needs clang (CXX=clang++) and KELVO_SANITIZE=ON")
  endif()

  # Coverage feedback from the host library and the runner too. Not from the
  # plugin module: the fuzzer unloads it, and libFuzzer keeps reading the
  # coverage counters of every instrumented module it has seen.
  target_compile_options(kelvo-sim-host PRIVATE -fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/host-coverage-ignore.txt)
  target_compile_options(kelvo-runner PRIVATE -fsanitize=fuzzer-no-link)

  # The settings load path, linked statically from the simulated host's and
  # the plugin's objects, so that no module is loaded. The host's objects
  # come first, so that their globals are constructed first, as when the
  # loader starts the host library before the plugin.
  add_library(kelvo-fuzz-plugin OBJECT ${KELVO_PLUGIN_SOURCES})
  target_include_directories(kelvo-fuzz-plugin PRIVATE ${CMAKE_SOURCE_DIR})
  kelvo_target_options(kelvo-fuzz-plugin)
  target_compile_options(kelvo-fuzz-plugin PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(kelvo-fuzz-settings fuzz/settings_fuzzer.cpp
    $<TARGET_OBJECTS:kelvo-sim-host> $<TARGET_OBJECTS:kelvo-fuzz-plugin>)
  target_include_directories(kelvo-fuzz-settings PRIVATE ${CMAKE_SOURCE_DIR})
  kelvo_target_options(kelvo-fuzz-settings)
  target_compile_options(kelvo-fuzz-settings PRIVATE -fsanitize=fuzzer)
  target_link_options(kelvo-fuzz-settings PRIVATE -fsanitize=fuzzer)

  # The profile functions' file model alone, on bytes in memory.
  add_executable(kelvo-fuzz-profile fuzz/profile_fuzzer.cpp ${KELVO_PROFILE_MODEL_SOURCES})
  target_include_directories(kelvo-fuzz-profile PRIVATE ${CMAKE_SOURCE_DIR})
  kelvo_target_options(kelvo-fuzz-profile)
  target_compile_options(kelvo-fuzz-profile PRIVATE -fsanitize=fuzzer)
  target_link_options(kelvo-fuzz-profile PRIVATE -fsanitize=fuzzer)

  # The scenario runner as kelvo-sim uses it, loading the plugin module.
  add_executable(kelvo-fuzz-scenario fuzz/scenario_fuzzer.cpp)
  kelvo_target_options(kelvo-fuzz-scenario)
  target_compile_options(kelvo-fuzz-scenario PRIVATE -fsanitize=fuzzer)
  target_link_options(kelvo-fuzz-scenario PRIVATE -fsanitize=fuzzer)
  target_link_libraries(kelvo-fuzz-scenario PRIVATE kelvo-runner)
endif()

# The benchmark replaces the global operator new to count allocations, which
# a sanitizer's own allocator must not share.
find_package(benchmark QUIET)
if(benchmark_FOUND AND NOT KELVO_SANITIZE)
  add_executable(kelvo-bench bench/frame_bench.cpp bench/null_host.cpp bench/allocation_count.cpp $<TARGET_OBJECTS:kelvo>)
  target_include_directories(kelvo-bench PRIVATE ${CMAKE_SOURCE_DIR})
  kelvo_target_options(kelvo-bench)
  target_link_libraries(kelvo-bench PRIVATE benchmark::benchmark)
  # The layout checker with the real plugin module in the simulated host.
  add_executable(kelvo-check-bench bench/check_bench.cpp)
  kelvo_target_options(kelvo-check-bench)
  target_link_libraries(kelvo-check-bench PRIVATE kelvo-runner benchmark::benchmark)
  # The PNG encoder on the HUD's frames, with zlib's sizes beside its own.
  find_package(ZLIB REQUIRED)
  add_executable(kelvo-png-bench bench/png_bench.cpp tests/hud_frames.cpp tests/zlib_reference.cpp)
  target_include_directories(kelvo-png-bench PRIVATE ${CMAKE_SOURCE_DIR})
  kelvo_target_options(kelvo-png-bench)
  target_link_libraries(kelvo-png-bench PRIVATE kelvo-runner benchmark::benchmark ZLIB::ZLIB)
elseif(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark not found: kelvo-bench is not built (apt-get install libbenchmark-dev)")
endif()
