# What `cmake --install` puts under the prefix. Natively: the runner and the
# icon maker in bin/, the plugin module and the simulated host it links in a
# private folder of lib/, the default settings file and the shipped
# scenarios in share/kelvo-hud/, the documents in share/doc/kelvo-hud/.
# For Windows: the runner, the plugin and the simulated framework side by
# side in bin/, where the runner looks for the plugin.
# The browser build installs nothing: the release ships its one page.
if(EMSCRIPTEN)
  return()
endif()

set(CMAKE_INSTALL_DOCDIR share/doc/kelvo-hud CACHE PATH "Documentation (DOCDIR)")
include(GNUInstallDirs)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  install(TARGETS kelvo-sim kelvo-sim-host kelvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  set(KELVO_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kelvo-hud)
  # Relative paths, so that the installed tree works wherever it is put.
  file(RELATIVE_PATH KELVO_BIN_TO_MODULES /${CMAKE_INSTALL_BINDIR} /${KELVO_INSTALL_MODULEDIR})
  set_target_properties(kelvo-sim kelvo-make-icons PROPERTIES INSTALL_RPATH "$ORIGIN/${KELVO_BIN_TO_MODULES}")
  set_target_properties(kelvo PROPERTIES INSTALL_RPATH "$ORIGIN")
  target_compile_definitions(kelvo-sim-host PRIVATE
    KELVO_INSTALLED_PLUGIN_PATH="${KELVO_BIN_TO_MODULES}/$<TARGET_FILE_NAME:kelvo>")
  install(TARGETS kelvo-sim kelvo-make-icons RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS kelvo-sim-host kelvo LIBRARY DESTINATION ${KELVO_INSTALL_MODULEDIR})
  install(FILES kelvo.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvo-hud)
  install(DIRECTORY scenarios/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvo-hud/scenarios
    FILES_MATCHING PATTERN "*.scn" PATTERN expected EXCLUDE)
  install(DIRECTORY layouts/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvo-hud/layouts FILES_MATCHING PATTERN "*.ini")
endif()

install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md")
