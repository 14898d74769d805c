# Writes COUNT unity sources into the build folder, each including a run of
# the sorted SOURCES about equal in bytes, and sets OUT to them. They include
# by paths relative to the source root, an include folder of every target,
# so that their text and objects are the same from any clone and a compiler
# cache serves them to all (CMake's own UNITY_BUILD includes by absolute
# paths). A source is written only when its text changes, so that
# configuring again rebuilds nothing.
#   kelvo_unity_sources(OUT NAME COUNT SOURCE...)
function(kelvo_unity_sources out name count)
  set(sources ${ARGN})
  list(SORT sources)
  set(total 0)
  foreach(source IN LISTS sources)
    file(SIZE ${source} size)
    math(EXPR total "${total} + ${size}")
  endforeach()
  set(done 0)
  foreach(source IN LISTS sources)
    file(SIZE ${source} size)
    # Each file goes where its middle byte falls.
    math(EXPR batch "(${done} + ${size} / 2) * ${count} / (${total} + 1)")
    math(EXPR done "${done} + ${size}")
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    string(APPEND text${batch} "#include \"${relative}\"\n")
  endforeach()
  set(unity)
  math(EXPR last "${count} - 1")
  foreach(batch RANGE ${last})
    set(file ${CMAKE_BINARY_DIR}/${name}-unity/${name}-${batch}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${text${batch}}" @ONLY)
    list(APPEND unity ${file})
  endforeach()
  set(${out} ${unity} PARENT_SCOPE)
endfunction()
