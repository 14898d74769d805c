# The sources of each room. The same plugin sources build for the game, for
# the simulator and for the browser.
set(KELVO_PLUGIN_SOURCES
  plugin/main.cpp
  layout/hud_layout.cpp
  render/scale.cpp
  render/number_text.cpp
  render/hud_text.cpp
  render/icon_textures.cpp
  render/frame.cpp
  render/weapon_slot.cpp
  interaction/chat_commands.cpp
  interaction/move_mode.cpp
  plugin/inspection.cpp
)

# The simulated host: the framework's classes, the game's state, the trace.
set(KELVO_SIM_SOURCES
  sim/game_memory.cpp
  sim/game_values.cpp
  sim/host_classes.cpp
  sim/host_state.cpp
  sim/trace.cpp
  sim/memory.cpp
)

# The picture: canvas, text, PNG files written, pictures read and checked,
# backgrounds scaled, and the placeholder icons.
set(KELVO_PICTURE_SOURCES
  picture/canvas.cpp
  picture/text.cpp
  picture/picture_refusal.cpp
  picture/picture_header.cpp
  picture/exif_orientation.cpp
  picture/picture_reader.cpp
  picture/decode_memory.cpp
  picture/cover_image.cpp
  picture/png_encoder.cpp
  picture/deflate.cpp
  picture/huffman.cpp
  picture/stb_impl.cpp
  picture/placeholder_icons.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/picture.cmake)

# The Windows functions the plugin calls, as the simulated game serves them,
# and their two bindings (winapi/bindings.h): Windows' import slots of the
# plugin rewritten, or the functions exported under their own names where
# the system has none.
set(KELVO_WINAPI_SOURCES
  winapi/functions.cpp
)
set(KELVO_WINAPI_WIN32_SOURCES
  winapi/import_hooks_win32.cpp
)
# The profile functions' file model, pure: a file's bytes in, new bytes out.
set(KELVO_PROFILE_MODEL_SOURCES
  winapi/profile_model.cpp
  winapi/profile_codepage.cpp
)
# Where the system has no Windows functions, the host library exports them.
set(KELVO_WINAPI_POSIX_SOURCES
  winapi/exports_posix.cpp
  winapi/profile.cpp
  winapi/profile_path.cpp
  ${KELVO_PROFILE_MODEL_SOURCES}
)

# The scenario language.
set(KELVO_SCENARIO_SOURCES
  scenario/words.cpp
  scenario/values.cpp
  scenario/game_paths.cpp
  scenario/game_folder.cpp
  scenario/simulation.cpp
  scenario/plugin_session.cpp
  scenario/set_table.cpp
  scenario/verbs.cpp
  scenario/run.cpp
  scenario/regular_file.cpp
)

# kelvo-sim's command line and its preview; main.cpp stays with the program.
set(KELVO_COMMAND_LINE_SOURCES
  runner/command_line.cpp
  runner/output.cpp
  runner/user_files.cpp
  runner/preview.cpp
  runner/command_words.cpp
  runner/check_command.cpp
  runner/fit_command.cpp
  runner/pack_command.cpp
)

# The layout checker over the simulated host: where each element is, what
# is off the screen or overlaps, and the share codes; and what a pack may
# hold (pack/pack_rules.cpp, its note made with the checker). The runner and the
# page use it; it needs the scenario language's run.
set(KELVO_CHECK_SOURCES
  check/element_boxes.cpp
  check/layout_check.cpp
  check/json_words.cpp
  check/element_motion.cpp
  check/arrangement.cpp
  check/layout_fit.cpp
  check/fit_refusal.cpp
  check/settings_fit.cpp
  check/share_code.cpp
  check/started_plugin.cpp
  check/min_cut.cpp
  check/ladder_program.cpp
  pack/pack_rules.cpp
)
list(APPEND KELVO_COMMAND_LINE_SOURCES ${KELVO_CHECK_SOURCES})

# The loader, written once over platform/platform.h,
# and each system's half of that seam.
set(KELVO_PLATFORM_SOURCES
  platform/plugin_module.cpp
)
# Files beneath a folder by descriptors and the clock's time zone, for
# POSIX systems and emscripten.
set(KELVO_BENEATH_POSIX_SOURCES
  platform/beneath_posix.cpp
  platform/clock_posix.cpp
)
set(KELVO_PLATFORM_POSIX_SOURCES
  platform/platform_posix.cpp
  ${KELVO_BENEATH_POSIX_SOURCES}
)
set(KELVO_PLATFORM_WIN32_SOURCES
  platform/platform_win32.cpp
  platform/beneath_win32.cpp
)
