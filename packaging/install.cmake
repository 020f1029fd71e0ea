# What an install puts where, and the Debian package made from it. The data set lives in
# share/games/zimbrook, apart from every play directory, so that neither an install nor an
# uninstall from install_manifest.txt ever touches a file the player made.
include(GNUInstallDirs)
set(zimbrook_data_dir ${CMAKE_INSTALL_DATADIR}/games/zimbrook)
# Debian keeps its games' programs in /usr/games; a plain install puts the game in bin, which
# is on the player's PATH at any prefix.
set(zimbrook_games_dir games)

# The game finds the data set relative to itself, so the install prefix may change; run from
# its build directory it plays the source tree's data set.
foreach(dir bin games)
  if(dir STREQUAL "bin")
    set(from ${CMAKE_INSTALL_FULL_BINDIR})
  else()
    set(from ${CMAKE_INSTALL_PREFIX}/${zimbrook_games_dir})
  endif()
  file(RELATIVE_PATH zimbrook_data_from_${dir} ${from} ${CMAKE_INSTALL_PREFIX}/${zimbrook_data_dir})
endforeach()
target_compile_definitions(zimbrook PRIVATE
  ZIMBROOK_DATA_FROM_BIN="${zimbrook_data_from_bin}"
  ZIMBROOK_DATA_FROM_GAMES="${zimbrook_data_from_games}"
  ZIMBROOK_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  ZIMBROOK_SOURCE_DATA="${PROJECT_SOURCE_DIR}/data")

# The manual page and the changelog compressed as Debian wants them: gzip -9 with no name or
# time stamp, so that the same sources give the same bytes.
set(zimbrook_man_gz ${CMAKE_CURRENT_BINARY_DIR}/zimbrook.6.gz)
set(zimbrook_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${zimbrook_man_gz}
  COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/doc/zimbrook.6 > ${zimbrook_man_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/zimbrook.6 VERBATIM)
add_custom_command(OUTPUT ${zimbrook_changelog_gz}
  COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/packaging/changelog > ${zimbrook_changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(zimbrook_docs DEPENDS ${zimbrook_man_gz} ${zimbrook_changelog_gz})
add_dependencies(zimbrook zimbrook_docs)

# Debian's copyright file in its machine-readable form, the licence text taken from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE zimbrook_licence)
string(REGEX REPLACE "^MIT License\n\n" "" zimbrook_licence "${zimbrook_licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" zimbrook_notice "${zimbrook_licence}")
set(zimbrook_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^[^\n]*\n\n" "" zimbrook_licence "${zimbrook_licence}")
string(REGEX REPLACE "\n+$" "" zimbrook_licence "${zimbrook_licence}")
string(REPLACE "\n\n" "\n.\n" zimbrook_licence "${zimbrook_licence}")
string(REPLACE "\n" "\n " zimbrook_licence "${zimbrook_licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Zimbrook

Files: *
Copyright: ${zimbrook_holder}
License: Expat

License: Expat
 ${zimbrook_licence}
")

install(TARGETS zimbrook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(TARGETS zimbrook RUNTIME DESTINATION ${zimbrook_games_dir} COMPONENT debian
        EXCLUDE_FROM_ALL)
# strip leaves the compilers' notes in .comment; Debian's own packages go without them.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${zimbrook_games_dir}/zimbrook\" COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT debian EXCLUDE_FROM_ALL)
# Every file of data/ named as the game names its files (upper case, as KORVA.TRK or
# KORVACLR): the layouts, their switch and route files, the trains and the colours a new play
# directory starts with; the layouts' source pictures stay behind.
install(DIRECTORY data/ DESTINATION ${zimbrook_data_dir} COMPONENT data
        FILES_MATCHING REGEX "/[A-Z0-9_]+(\\.[A-Z0-9_]+)?$")
install(FILES ${zimbrook_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT data)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${zimbrook_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

# The maintainer of a published package is whoever publishes it.
set(ZIMBROOK_MAINTAINER "The Zimbrook developers <zimbrook@example.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_NAME zimbrook)
set(CPACK_PACKAGE_CONTACT "${ZIMBROOK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "model railway game for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION
"Zimbrook is a model railway drawn with the box and shade characters of the
old PC character set on an 80 x 25 text screen. Draw track layouts with the
keyboard: straight track, curves, crossings, bridges, switches, reversers and
buffers. Compose up to three trains of a locomotive and up to seven cars, pick
the colours, then play: the trains run over the layout cell by cell, taking
switches at random unless you steer them, and a ball you throw knocks trains
off the track or blasts the track where it lands. Two trains that meet crash.

Four layouts come with it. Sound plays through SDL2 where there is an audio
device.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages, read from the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL, which the game loads itself when the first sound plays, is not seen there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
# One package of the game in /usr/games, its data and its documentation.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL debian data)
set(CPACK_GENERATOR DEB)
include(CPack)
