# The native build: the plugin as a shared module that the simulator loads
# at run time, the simulator, its tools and the tests.
if(KELVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The simulated host: the framework's classes and game objects, the Windows
# functions the plugin imports, and the loader that opens the plugin (where
# the build put it: KELVO_PLUGIN_PATH).
add_library(kelvo-sim-host SHARED ${KELVO_SIM_SOURCES} ${KELVO_PICTURE_SOURCES} ${KELVO_WINAPI_SOURCES}
  ${KELVO_WINAPI_POSIX_SOURCES} ${KELVO_PLATFORM_SOURCES} ${KELVO_PLATFORM_POSIX_SOURCES})
target_include_directories(kelvo-sim-host PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(kelvo-sim-host PRIVATE KELVO_HOST_LIBRARY KELVO_PLUGIN_PATH="$<TARGET_FILE:kelvo>")
target_link_libraries(kelvo-sim-host PRIVATE ${CMAKE_DL_LIBS})
kelvo_target_options(kelvo-sim-host)

# The plugin, loaded at run time as the framework loads the DLL. It exports
# only DllMain and its inspection entry (plugin/inspection.h), as the DLL
# does: hidden visibility for our code, and a version script for what the
# standard library's headers mark visible; so each load has globals of its
# own. No GNU unique symbols, so that unloading really unloads and a second
# load starts over.
set(KELVO_PLUGIN_EXPORTS ${CMAKE_BINARY_DIR}/kelvo.exports)
file(CONFIGURE OUTPUT ${KELVO_PLUGIN_EXPORTS} CONTENT "{\n  global: DllMain; kelvoInspect;\n  local: *;\n};\n")
add_library(kelvo MODULE ${KELVO_PLUGIN_SOURCES})
set_target_properties(kelvo PROPERTIES PREFIX "" SUFFIX ".so" LINK_DEPENDS ${KELVO_PLUGIN_EXPORTS}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kelvo PRIVATE ${CMAKE_SOURCE_DIR})
kelvo_target_options(kelvo)
target_compile_options(kelvo PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
target_link_libraries(kelvo PRIVATE kelvo-sim-host)
target_link_options(kelvo PRIVATE -Wl,--no-undefined -Wl,--version-script=${KELVO_PLUGIN_EXPORTS})

# Packs are zip files through Debian's minizip, which the Windows and the
# WebAssembly builds lack: their kelvo-sim says so (docs/packs.md).
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
add_library(kelvo-runner STATIC ${KELVO_SCENARIO_SOURCES} ${KELVO_COMMAND_LINE_SOURCES} pack/zip_archive.cpp)
kelvo_target_options(kelvo-runner)
target_compile_definitions(kelvo-runner PUBLIC KELVO_ZIP_PACKS)
target_link_libraries(kelvo-runner PUBLIC kelvo-sim-host PkgConfig::MINIZIP)
add_dependencies(kelvo-runner kelvo)

add_executable(kelvo-sim runner/main.cpp)
kelvo_target_options(kelvo-sim)
target_link_libraries(kelvo-sim PRIVATE kelvo-runner)

add_executable(kelvo-make-icons tools/make_icons.cpp)
kelvo_target_options(kelvo-make-icons)
target_link_libraries(kelvo-make-icons PRIVATE kelvo-sim-host)

add_executable(kelvo-png-pixel tools/png_pixel.cpp)
kelvo_target_options(kelvo-png-pixel)
target_link_libraries(kelvo-png-pixel PRIVATE kelvo-sim-host)

if(KELVO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  # zlib measures and checks the PNG encoder in the tests alone.
  find_package(ZLIB REQUIRED)
  include(GoogleTest)
  file(GLOB KELVO_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  # Each test file parses gtest's and our headers again, which costs more
  # than its own code: so the tests compile as a few unity sources instead,
  # about equal in size, as many as two cores build at once. OFF compiles
  # every file on its own, quicker when one test is edited again and again,
  # and the way to see that a file includes all it uses.
  option(KELVO_UNITY_TESTS "Compile the tests as a few unity sources" ON)
  # build_paths.cpp stays apart, for its definitions of its own.
  set(KELVO_TEST_PATHS_SOURCE ${CMAKE_SOURCE_DIR}/tests/build_paths.cpp)
  if(KELVO_UNITY_TESTS)
    include(${CMAKE_SOURCE_DIR}/cmake/unity.cmake)
    list(REMOVE_ITEM KELVO_TEST_SOURCES ${KELVO_TEST_PATHS_SOURCE})
    kelvo_unity_sources(KELVO_TEST_SOURCES kelvo-tests 2 ${KELVO_TEST_SOURCES})
    list(APPEND KELVO_TEST_SOURCES ${KELVO_TEST_PATHS_SOURCE})
  endif()
  add_executable(kelvo-tests ${KELVO_TEST_SOURCES})
  kelvo_target_options(kelvo-tests)
  set_source_files_properties(${KELVO_TEST_PATHS_SOURCE} PROPERTIES COMPILE_DEFINITIONS
    "KELVO_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\";KELVO_SIM_PATH=\"$<TARGET_FILE:kelvo-sim>\";KELVO_PNG_PIXEL_PATH=\"$<TARGET_FILE:kelvo-png-pixel>\"")
  target_link_libraries(kelvo-tests PRIVATE kelvo-runner GTest::gtest GTest::gtest_main ZLIB::ZLIB)
  add_dependencies(kelvo-tests kelvo-sim kelvo-png-pixel)
  gtest_discover_tests(kelvo-tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endif()

# Sanitizer, fuzzing and benchmark targets.
include(${CMAKE_SOURCE_DIR}/cmake/quality.cmake OPTIONAL)
