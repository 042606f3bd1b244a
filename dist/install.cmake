# Installing: the programs, the manual, the manual pages, the desktop entry,
# the icon and the AppStream metadata; and the Debian package made from the
# same rules (make deb).
include(GNUInstallDirs)

set(DIST_SRC ${PROJECT_SOURCE_DIR}/dist)
set(DIST_OUT ${PROJECT_BINARY_DIR}/dist)

set(TINT_APP_ID org.tintpuzzler.Tintpuzzler)
set(TINT_MAINTAINER "Tintpuzzler developers <tintpuzzler@example.org>"
    CACHE STRING "The package maintainer: name and mail address")
# Folders made by the install are 0755 whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# gzip -n: no name or time stamp, so the same pages give the same package.
function(tint_gzip source output)
  get_filename_component(name ${output} NAME_WLE)
  set(copy ${DIST_OUT}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source} VERBATIM)
endfunction()

# The replay driver is a tool, not a game: a package that puts the game in
# games/ keeps it in bin/.
set(TINT_INSTALL_TOOLDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where tintpuzzler-replay is installed, relative to the prefix")
# The manual page names the manual where this prefix's install puts it.
set(TINT_MANUAL_PATH ${CMAKE_INSTALL_FULL_DOCDIR}/TINTPUZL.DOC)

# The version is written once, in project(); the files that state it are
# made from their NAME.in.
set(DIST_VERSIONED ${DIST_OUT}/versioned)
foreach(name tintpuzzler.6 tintpuzzler-replay.6 changelog copyright ${TINT_APP_ID}.metainfo.xml)
  configure_file(${DIST_SRC}/${name}.in ${DIST_VERSIONED}/${name} @ONLY)
endforeach()

set(pages tintpuzzler-replay.6)
if(TINT_WINDOW)
  list(APPEND pages tintpuzzler.6)
endif()
set(compressed)
foreach(page IN LISTS pages)
  tint_gzip(${DIST_VERSIONED}/${page} ${DIST_OUT}/${page}.gz)
  list(APPEND compressed ${DIST_OUT}/${page}.gz)
endforeach()

# Debian wants its changelog and copyright beside the manual.
tint_gzip(${DIST_VERSIONED}/changelog ${DIST_OUT}/changelog.gz)
add_custom_target(tintpuzzler-docs ALL DEPENDS ${compressed} ${DIST_OUT}/changelog.gz)

install(TARGETS tintpuzzler-replay RUNTIME DESTINATION ${TINT_INSTALL_TOOLDIR})
install(FILES ${PROJECT_SOURCE_DIR}/TINTPUZL.DOC ${DIST_VERSIONED}/copyright ${DIST_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Games go to games/ and the replay tool to bin/: lintian is told it is meant.
if(NOT TINT_INSTALL_TOOLDIR STREQUAL CMAKE_INSTALL_BINDIR)
  install(FILES ${DIST_SRC}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME tintpuzzler)
endif()

if(TINT_WINDOW)
  set(icons)
  foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND icons ${DIST_OUT}/icons/${size}x${size}/apps/tintpuzzler.png)
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND tintpuzzler-icons ${DIST_OUT}/icons
    DEPENDS tintpuzzler-icons VERBATIM)
  add_custom_target(tintpuzzler-icon-theme ALL DEPENDS ${icons})

  install(TARGETS tintpuzzler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${DIST_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${DIST_SRC}/${TINT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${DIST_VERSIONED}/${TINT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintpuzzler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TINT_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TINT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-code deduction game")
# Lines of the long description, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "The computer hides a code of coloured pegs; you have twelve rows to deduce"
  "it. After each row the game scores your guess with diamonds: a black"
  "diamond for each peg of the right colour in the right place, a white one"
  "for each further peg of a right colour in the wrong place."
  "."
  "Choose from 40 settings: 3 to 6 positions, 4 to 8 colours, with or without"
  "repeated colours. Text-mode menus and a 16-colour graphics board,"
  "re-created from a DOS game, in a resizable window.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
