# The compile options every target of ours shares. Warnings are errors in
# our own scripts and CI (KELVO_WERROR=ON); anyone else's build warns only.
option(KELVO_WERROR "Treat warnings as errors" OFF)

function(kelvo_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${KELVO_WERROR}>:-Werror>)
  # Paths in objects relative to the source tree: the same bytes from any
  # clone, which a compiler cache then serves to all of them.
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
  target_compile_definitions(${target} PRIVATE KELVO_VERSION="${PROJECT_VERSION}")
endfunction()
