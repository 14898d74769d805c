# The WebAssembly build with Debian's emscripten: the plugin as a side module
# (kelvo.wasm), and two main modules that load it with emscripten's dynamic
# linker, as the framework loads the DLL: kelvo-sim.js, the scenario runner
# for node, and kelvo-studio.html, the page for layout designers (web/).
#   npm ci --prefix web/page    # esbuild, which bundles the page's script
#   NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web && cmake --build build-web
# scripts/studio.sh does this, and scripts/wasm-leg.sh and the browser tests
# use what it builds.

# The game's image ends here; the programs' own data starts above it, so the
# wanted level at 0x58DB60 is plain linear memory (platform_web.cpp).
set(KELVO_GAME_IMAGE_END 0x600000)

# C++ exceptions are off by default in emscripten; the plugin and the
# scenario runner use them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Dynamic linking: every object is position-independent.
add_compile_options(-fPIC)
# Link-time optimisation: the page's program is some 8% smaller, as fast.
add_compile_options(-flto)
add_link_options(-flto)
# WebAssembly's vector instructions for the picture's loops; lane by lane
# they round as scalar arithmetic does, so the pictures stay the same.
add_compile_options(-msimd128)
add_link_options(-msimd128)

# emscripten's tools run on node and need Debian's acorn when the node on
# the PATH is not Debian's.
if(NOT DEFINED ENV{NODE_PATH})
  message(WARNING "NODE_PATH is not set: emscripten may not find acorn (export NODE_PATH=/usr/share/nodejs)")
endif()

# The plugin: only DllMain and the inspection entry are seen from outside,
# so that each load has its own globals.
add_executable(kelvo ${KELVO_PLUGIN_SOURCES})
set_target_properties(kelvo PROPERTIES SUFFIX ".wasm" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kelvo PRIVATE ${CMAKE_SOURCE_DIR})
kelvo_target_options(kelvo)
target_compile_options(kelvo PRIVATE -sSIDE_MODULE=2)
target_link_options(kelvo PRIVATE -sSIDE_MODULE=2 -sEXPORTED_FUNCTIONS=_DllMain,_kelvoInspect)

find_program(KELVO_NODE node REQUIRED)

# The simulated host, the picture, the Windows functions, the scenario
# language and the layout checker, compiled once for both main modules.
add_library(kelvo-web-host OBJECT ${KELVO_SIM_SOURCES} ${KELVO_PICTURE_SOURCES} ${KELVO_WINAPI_SOURCES}
  ${KELVO_WINAPI_POSIX_SOURCES} ${KELVO_PLATFORM_SOURCES} ${KELVO_SCENARIO_SOURCES} ${KELVO_CHECK_SOURCES})
target_include_directories(kelvo-web-host PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(kelvo-web-host SYSTEM PRIVATE ${KELVO_STB_INCLUDE})
target_compile_definitions(kelvo-web-host PRIVATE KELVO_HOST_LIBRARY)
kelvo_target_options(kelvo-web-host)

# A main module that loads the plugin: it keeps what the plugin imports and
# the symbols named after the path, its data lies above the game's image,
# and platform_web.cpp finds the plugin at pluginPath.
function(kelvo_web_main target pluginPath)
  set(exports ${CMAKE_BINARY_DIR}/${target}-exports.txt)
  # The dynamic linker's error text, which only dlopen would otherwise keep.
  add_custom_command(OUTPUT ${exports}
    COMMAND ${KELVO_NODE} ${CMAKE_SOURCE_DIR}/web/plugin_imports.js $<TARGET_FILE:kelvo> ${exports}
      ___dl_seterr ${ARGN}
    DEPENDS kelvo ${CMAKE_SOURCE_DIR}/web/plugin_imports.js
    VERBATIM)
  add_custom_target(${target}-exports DEPENDS ${exports})
  add_dependencies(${target} ${target}-exports)
  target_sources(${target} PRIVATE platform/platform_web.cpp ${KELVO_BENEATH_POSIX_SOURCES}
    $<TARGET_OBJECTS:kelvo-web-host>)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE KELVO_PLUGIN_PATH="${pluginPath}"
    KELVO_GAME_IMAGE_END=${KELVO_GAME_IMAGE_END})
  kelvo_target_options(${target})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  target_link_options(${target} PRIVATE -sMAIN_MODULE=2 -sEXPORTED_FUNCTIONS=@${exports}
    -sGLOBAL_BASE=${KELVO_GAME_IMAGE_END} -sALLOW_MEMORY_GROWTH=1)
endfunction()

# kelvo-sim for node: the same command line, on the real file system; its
# layout checker is kelvo-web-host's.
set(KELVO_WEB_COMMAND_LINE_SOURCES ${KELVO_COMMAND_LINE_SOURCES})
list(REMOVE_ITEM KELVO_WEB_COMMAND_LINE_SOURCES ${KELVO_CHECK_SOURCES})
add_executable(kelvo-sim-node runner/main.cpp ${KELVO_WEB_COMMAND_LINE_SOURCES})
set_target_properties(kelvo-sim-node PROPERTIES OUTPUT_NAME kelvo-sim SUFFIX ".js")
kelvo_web_main(kelvo-sim-node $<TARGET_FILE:kelvo> _main)
target_link_options(kelvo-sim-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)

# Kelvo Studio: one page with everything in it, the plugin as a file of its
# own in the page's memory file system. Whole scenarios run in workers made
# from the page's own program script (web/studio_worker.js).
# The page's script: web/page/main.js and the ES modules it imports,
# bundled into one script by esbuild, from web/page's lock file (scripts/studio.sh
# installs it there).
set(KELVO_ESBUILD ${CMAKE_SOURCE_DIR}/web/page/node_modules/.bin/esbuild)
if(NOT EXISTS ${KELVO_ESBUILD})
  message(FATAL_ERROR "esbuild not found in web/page/node_modules (bash scripts/studio.sh installs it from web/page/package-lock.json)")
endif()
file(GLOB_RECURSE KELVO_STUDIO_MODULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*.js)
list(FILTER KELVO_STUDIO_MODULES EXCLUDE REGEX "/node_modules/")
set(KELVO_STUDIO_SCRIPT ${CMAKE_BINARY_DIR}/studio-page.js)
add_custom_command(OUTPUT ${KELVO_STUDIO_SCRIPT}
  COMMAND ${KELVO_ESBUILD} ${CMAKE_SOURCE_DIR}/web/page/main.js --bundle --format=iife --target=es2022 --minify
    --charset=utf8 --log-level=warning --outfile=${KELVO_STUDIO_SCRIPT}
  DEPENDS ${KELVO_STUDIO_MODULES} ${CMAKE_SOURCE_DIR}/web/page/package-lock.json
  VERBATIM)
# The zip library's part the packs use, a bundle of its own that the page
# holds as text and loads on its first pack (web/page/edit/pack.js).
set(KELVO_STUDIO_ZIP_SCRIPT ${CMAKE_BINARY_DIR}/studio-zip.js)
add_custom_command(OUTPUT ${KELVO_STUDIO_ZIP_SCRIPT}
  COMMAND ${KELVO_ESBUILD} ${CMAKE_SOURCE_DIR}/web/page/edit/zip_library.js --bundle --format=esm --target=es2022 --minify
    --charset=utf8 --log-level=warning --outfile=${KELVO_STUDIO_ZIP_SCRIPT}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/page/edit/zip_library.js ${CMAKE_SOURCE_DIR}/web/page/package-lock.json
  VERBATIM)
# The program: its script and its WebAssembly, which the page holds deflated
# and compiles as it streams (web/program_wasm.js). Its exports are made
# properties of Module in one loop, not a wrapper each in the script.
add_executable(kelvo-studio-program web/studio_session.cpp web/studio_exports.cpp)
set_target_properties(kelvo-studio-program PROPERTIES SUFFIX ".js")
kelvo_web_main(kelvo-studio-program /kelvo/kelvo.wasm _malloc _free)
# The program's script starts with the scenario worker's part: the page
# starts its scenario workers from that same script.
set(KELVO_STUDIO_PRE_JS ${CMAKE_SOURCE_DIR}/web/studio_worker.js ${CMAKE_SOURCE_DIR}/web/program_wasm.js)
set_property(TARGET kelvo-studio-program APPEND PROPERTY LINK_DEPENDS ${KELVO_STUDIO_PRE_JS})
target_link_options(kelvo-studio-program PRIVATE -sENVIRONMENT=web,worker -sDECLARE_ASM_MODULE_EXPORTS=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/studio_worker.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/program_wasm.js"
  --embed-file $<TARGET_FILE:kelvo>@/kelvo/kelvo.wasm)
find_program(KELVO_ZOPFLI zopfli REQUIRED)
set(KELVO_STUDIO_PAGE ${CMAKE_BINARY_DIR}/kelvo-studio.html)
# The gallery's settings files go into the page as they are in layouts/.
file(GLOB KELVO_GALLERY_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/layouts/*.ini)
add_custom_command(OUTPUT ${KELVO_STUDIO_PAGE}
  COMMAND ${KELVO_NODE} ${CMAKE_SOURCE_DIR}/web/assemble_page.mjs ${KELVO_ZOPFLI} ${CMAKE_SOURCE_DIR}/web/studio.html
    ${CMAKE_SOURCE_DIR}/web/studio.css ${KELVO_STUDIO_SCRIPT} ${KELVO_STUDIO_ZIP_SCRIPT} $<TARGET_FILE:kelvo-studio-program>
    $<TARGET_FILE_DIR:kelvo-studio-program>/kelvo-studio-program.wasm ${CMAKE_SOURCE_DIR}/layouts ${KELVO_STUDIO_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/studio.html ${CMAKE_SOURCE_DIR}/web/studio.css ${KELVO_STUDIO_SCRIPT} ${KELVO_STUDIO_ZIP_SCRIPT}
    kelvo-studio-program ${CMAKE_SOURCE_DIR}/web/assemble_page.mjs ${KELVO_GALLERY_FILES}
  VERBATIM)
add_custom_target(kelvo-studio ALL DEPENDS ${KELVO_STUDIO_PAGE})
