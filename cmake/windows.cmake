# The Windows build, 32-bit: the plugin as the DLL kelvo.sf, the simulated
# framework as SAMPFUNCS.asi and the scenario runner kelvo-sim.exe, all in
# the build folder's top so that the runner finds both DLLs beside itself.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# SSE arithmetic, not x87: floats and doubles round as they do natively, so
# bar lengths and scaled coordinates come out the same.
add_compile_options(-msse2 -mfpmath=sse)
# A 64-bit time_t, as MSVC has on 32-bit Windows and the native build has:
# std::time is then msvcrt's _time64 and the clock goes on past 2038.
add_compile_definitions(__MINGW_USE_VC2005_COMPAT)
# The compiler's run-time goes into each module, so that their import tables
# name only the system's DLLs and SAMPFUNCS.asi.
add_link_options(-static -static-libgcc -static-libstdc++)

# The game's image occupies 0x400000-0x5A0000 and the plugin reads the
# wanted level at 0x58DB60 in it. kelvo-sim.exe holds that range as the
# game's executable does: linked at 0x400000 with no relocations, so that it
# is never moved, its uninitialised data first and stretched to 0x5A0000,
# so the wanted level's page is committed, writable memory of its own image
# and nothing else, neither the system nor Wine, can take the range first.
# Its code follows from 0x5A0000; the DLLs load well above.
set(KELVO_EXE_BASE 0x00400000)
set(KELVO_HOST_BASE 0x03000000)
set(KELVO_PLUGIN_BASE 0x05000000)

# The linker's own script for executables with that one change, written at
# configure time so that it follows the installed binutils.
set(KELVO_EXE_SCRIPT ${CMAKE_BINARY_DIR}/kelvo-sim.ld)
execute_process(COMMAND ${CMAKE_LINKER} --verbose OUTPUT_VARIABLE KELVO_LD_OUTPUT RESULT_VARIABLE KELVO_LD_RESULT)
string(REGEX REPLACE "^.*\n=+\n(.*)\n=+\n.*$" "\\1" KELVO_LD_SCRIPT "${KELVO_LD_OUTPUT}")
set(KELVO_LD_TEXT "  .text  __image_base__ + ( __section_alignment__ < 0x1000 ? . : __section_alignment__ ) :\n")
set(KELVO_LD_BSS "  .bss BLOCK(__section_alignment__) :\n  {\n    __bss_start__ = . ;\n    *(.bss)\n    *(COMMON)\n    __bss_end__ = . ;\n  }\n")
string(FIND "${KELVO_LD_SCRIPT}" "${KELVO_LD_TEXT}" KELVO_LD_TEXT_AT)
string(FIND "${KELVO_LD_SCRIPT}" "${KELVO_LD_BSS}" KELVO_LD_BSS_AT)
if(NOT KELVO_LD_RESULT EQUAL 0 OR KELVO_LD_TEXT_AT LESS 0 OR KELVO_LD_BSS_AT LESS 0)
  message(FATAL_ERROR "${CMAKE_LINKER} --verbose gave no default script with the .text and .bss sections expected")
endif()
string(REPLACE "${KELVO_LD_BSS}" "" KELVO_LD_SCRIPT "${KELVO_LD_SCRIPT}")
string(REPLACE "${KELVO_LD_TEXT}" "  .bss  __image_base__ + __section_alignment__ :
  {
    __bss_start__ = . ;
    *(.bss)
    *(COMMON)
    __bss_end__ = . ;
    . = 0x5A0000 - __image_base__ - __section_alignment__;
  }
  ASSERT(__bss_end__ <= 0x58D000, \"kelvo-sim.exe's own data reaches the wanted level's page\")
  .text BLOCK(__section_alignment__) :
" KELVO_LD_SCRIPT "${KELVO_LD_SCRIPT}")
file(CONFIGURE OUTPUT ${KELVO_EXE_SCRIPT} CONTENT "${KELVO_LD_SCRIPT}\n" @ONLY)

# The simulated framework. The sim's own functions (sim::state() and the
# rest) are exported along with the host classes, so that the runner and the
# plugin share its one state. It loads the plugin and routes the plugin's
# imports of Windows functions to the simulation (the profile model answers
# the calls it refuses); the Linux stand-ins of
# those functions are not needed, the system has them.
add_library(kelvo-sim-host SHARED ${KELVO_SIM_SOURCES} ${KELVO_PICTURE_SOURCES} ${KELVO_WINAPI_SOURCES}
  ${KELVO_WINAPI_WIN32_SOURCES} ${KELVO_PROFILE_MODEL_SOURCES} ${KELVO_PLATFORM_SOURCES}
  ${KELVO_PLATFORM_WIN32_SOURCES})
set_target_properties(kelvo-sim-host PROPERTIES OUTPUT_NAME SAMPFUNCS PREFIX "" SUFFIX ".asi")
target_include_directories(kelvo-sim-host PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(kelvo-sim-host SYSTEM PRIVATE ${KELVO_STB_INCLUDE})
target_compile_definitions(kelvo-sim-host PRIVATE KELVO_HOST_LIBRARY)
kelvo_target_options(kelvo-sim-host)
# The static run-time's symbols stay private to each module.
target_link_options(kelvo-sim-host PRIVATE -Wl,--export-all-symbols
  -Wl,--exclude-libs,libgcc.a:libgcc_eh.a:libstdc++.a:libsupc++.a:libwinpthread.a
  -Wl,--image-base,${KELVO_HOST_BASE})

# The plugin. It exports its entry function and its inspection entry
# (plugin/inspection.h) and nothing else, through a module definition:
# the linker would not export DllMain@12 by itself.
set(KELVO_PLUGIN_DEF ${CMAKE_BINARY_DIR}/kelvo.def)
file(CONFIGURE OUTPUT ${KELVO_PLUGIN_DEF} CONTENT "EXPORTS\n  DllMain = DllMain@12\n  kelvoInspect\n")
add_library(kelvo MODULE ${KELVO_PLUGIN_SOURCES})
set_target_properties(kelvo PROPERTIES PREFIX "" SUFFIX ".sf" LINK_DEPENDS ${KELVO_PLUGIN_DEF})
target_include_directories(kelvo PRIVATE ${CMAKE_SOURCE_DIR})
kelvo_target_options(kelvo)
target_link_libraries(kelvo PRIVATE kelvo-sim-host)
target_link_options(kelvo PRIVATE ${KELVO_PLUGIN_DEF} -Wl,--no-undefined -Wl,--image-base,${KELVO_PLUGIN_BASE})

# The scenario runner. It loads kelvo.sf from its own folder by default.
add_executable(kelvo-sim
  runner/main.cpp
  ${KELVO_SCENARIO_SOURCES}
  ${KELVO_COMMAND_LINE_SOURCES}
)
set_target_properties(kelvo-sim PROPERTIES LINK_DEPENDS ${KELVO_EXE_SCRIPT})
kelvo_target_options(kelvo-sim)
target_link_libraries(kelvo-sim PRIVATE kelvo-sim-host)
# Large-address-aware: a 32-bit process may then use up to 4 GB where the
# system gives it (64-bit Windows, Wine), room for the largest screen.
target_link_options(kelvo-sim PRIVATE -Wl,-T,${KELVO_EXE_SCRIPT} -Wl,--image-base,${KELVO_EXE_BASE}
  -Wl,--disable-dynamicbase -Wl,--disable-reloc-section -Wl,--large-address-aware)
add_dependencies(kelvo-sim kelvo)

# The version resource Windows shows in the plugin's and the runner's
# properties, from packaging/version.rc.in.
enable_language(RC)
function(kelvo_version_resource target file description type)
  set(KELVO_RC_FILE ${file})
  set(KELVO_RC_DESCRIPTION ${description})
  set(KELVO_RC_TYPE ${type})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/version.rc.in ${CMAKE_BINARY_DIR}/${target}-version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}-version.rc)
endfunction()
kelvo_version_resource(kelvo kelvo.sf "Kelvo HUD plugin for SAMPFUNCS" VFT_DLL)
kelvo_version_resource(kelvo-sim kelvo-sim.exe "Kelvo HUD scenario runner and previewer" VFT_APP)
