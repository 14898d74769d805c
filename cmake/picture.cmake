# What the picture's sources need beyond their list: the embedded font and
# the rounding rules that make pictures the same bytes on every platform.

# stb is header-only. Cross builds (Windows, the browser) add only its own
# folder to the include path, so that the system's C headers stay out of
# them; the sources then include its headers by their bare names.
set(KELVO_STB_INCLUDE /usr/include/stb CACHE PATH "Folder of the stb headers (Debian: libstb-dev)")
if(NOT EXISTS ${KELVO_STB_INCLUDE}/stb_image.h)
  message(FATAL_ERROR "stb headers not found in ${KELVO_STB_INCLUDE} (Debian: libstb-dev; or set KELVO_STB_INCLUDE)")
endif()

# The font the picture draws text in, compiled into the program from the
# system's copy at build time (its bytes are not kept in the repository).
# Debian: fonts-dejavu-core. Elsewhere, point KELVO_FONT_FILE at a copy of
# DejaVuSansMono.ttf (MSYS2: mingw-w64-*-ttf-dejavu).
set(KELVO_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf CACHE FILEPATH
  "DejaVu Sans Mono, embedded as the picture's text font")
if(NOT EXISTS ${KELVO_FONT_FILE})
  message(FATAL_ERROR "font not found: ${KELVO_FONT_FILE} (Debian: fonts-dejavu-core; or set KELVO_FONT_FILE)")
endif()

# The HUD's texts are Windows-1251 bytes, so the glyphs of that code page
# are all a picture draws: fonttools' subsetter (Debian: fonttools) keeps
# those, their outlines and metrics as they are, 18 kB of the 343, which
# the page carries in its one file. Without it the whole font is embedded,
# which draws the same pixels.
find_program(KELVO_PYFTSUBSET pyftsubset)
if(KELVO_PYFTSUBSET)
  set(KELVO_EMBEDDED_FONT ${CMAKE_BINARY_DIR}/generated/DejaVuSansMono-cp1251.ttf)
  # The subsetter makes no folder of its own.
  add_custom_command(OUTPUT ${KELVO_EMBEDDED_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${KELVO_PYFTSUBSET} ${KELVO_FONT_FILE}
      "--unicodes=U+0020-007E,U+00A0-00BB,U+0400-045F,U+0490-0491,U+2013-2014,U+2018-201E,U+2020-2022,U+2026,U+2030,U+2039-203A,U+20AC,U+2116,U+2122,U+FFFD"
      --no-hinting --layout-features= --notdef-outline --output-file=${KELVO_EMBEDDED_FONT}
    DEPENDS ${KELVO_FONT_FILE}
    COMMENT "Keeping the Windows-1251 glyphs of ${KELVO_FONT_FILE}"
    VERBATIM)
else()
  message(STATUS "pyftsubset not found (Debian: fonttools): the whole font is embedded")
  set(KELVO_EMBEDDED_FONT ${KELVO_FONT_FILE})
endif()

set(KELVO_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_font.cpp)
add_custom_command(OUTPUT ${KELVO_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${KELVO_EMBEDDED_FONT} -DOUTPUT=${KELVO_FONT_SOURCE}
    -DSYMBOL=embeddedFont -P ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake
  DEPENDS ${KELVO_EMBEDDED_FONT} ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake
  COMMENT "Embedding ${KELVO_EMBEDDED_FONT}"
  VERBATIM)
list(APPEND KELVO_PICTURE_SOURCES ${KELVO_FONT_SOURCE})
# The generated source alone, for tools that read the sources without a build.
add_custom_target(kelvo-embedded-font DEPENDS ${KELVO_FONT_SOURCE})

# The picture's floating-point code (the glyph rasteriser, the text's layout,
# the resizer and where a background's screen lies in it, the icons' shapes)
# rounds alike on every platform: no fused multiply-add (SSE arithmetic on
# 32-bit Windows comes from windows.cmake).
set_source_files_properties(picture/stb_impl.cpp picture/text.cpp picture/cover_image.cpp
  PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
# The icons' shapes call their distance fields for every pixel. Without
# exceptions these stay plain calls; in WebAssembly, where exceptions are
# emscripten's JavaScript ones, each would cross into JavaScript and back.
set_source_files_properties(picture/placeholder_icons.cpp
  PROPERTIES COMPILE_OPTIONS "-ffp-contract=off;-fno-exceptions")
