# cmake -DPAGE=studio.html -DSTYLE=studio.css -DSCRIPTS=a.js,b.js -DOUTPUT=shell.html -P inline_page.cmake
# Puts the style sheet and the page's scripts, one script in the order
# given, into the page, so that the build gives one self-contained file.
# emscripten fills in {{{ SCRIPT }}}.
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
string(REPLACE "," ";" scripts "${SCRIPTS}")
set(script "")
foreach(part IN LISTS scripts)
  file(READ "${part}" text)
  string(APPEND script "${text}\n")
endforeach()
string(REPLACE "<!-- style -->" "<style>\n${style}</style>" page "${page}")
string(REPLACE "<!-- script -->" "<script>\n${script}</script>" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
