# cmake -DPAGE=studio.html -DSTYLE=studio.css -DSCRIPT=page.js -DGALLERY=layouts -DOUTPUT=shell.html -P inline_page.cmake
# Puts the style sheet, the page's one bundled script and the gallery's
# settings files (every *.ini of the GALLERY folder, by name, as a JSON
# block the script reads) into the page, so that the build gives one
# self-contained file. emscripten fills in {{{ SCRIPT }}}.
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)
file(GLOB galleryFiles "${GALLERY}/*.ini")
list(SORT galleryFiles)
# Built by appending, never as a CMake list: the files' comments hold semicolons.
set(gallery "")
foreach(file IN LISTS galleryFiles)
  file(READ "${file}" text)
  # A JSON string; < escaped, so that no text ends the script element early.
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "<" "\\u003c" text "${text}")
  get_filename_component(name "${file}" NAME)
  if(NOT gallery STREQUAL "")
    string(APPEND gallery ",\n")
  endif()
  string(APPEND gallery "{\"name\": \"${name}\", \"text\": \"${text}\"}")
endforeach()
string(REPLACE "<!-- style -->" "<style>\n${style}</style>" page "${page}")
string(REPLACE "<!-- gallery -->" "<script type=\"application/json\" id=\"gallery-files\">[\n${gallery}\n]</script>"
  page "${page}")
string(REPLACE "<!-- script -->" "<script>\n${script}</script>" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
