# cmake -DPAGE=studio.html -DSTYLE=studio.css -DSCRIPT=page.js -DOUTPUT=shell.html -P inline_page.cmake
# Puts the style sheet and the page's one bundled script into the page, so
# that the build gives one self-contained file. emscripten fills in {{{ SCRIPT }}}.
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)
string(REPLACE "<!-- style -->" "<style>\n${style}</style>" page "${page}")
string(REPLACE "<!-- script -->" "<script>\n${script}</script>" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
