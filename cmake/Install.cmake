# Installing the game the way a desktop expects: the binary, its data, a menu entry with icons,
# software-centre metadata, a man page, and a Debian package of all of it.
include(GNUInstallDirs)

set(QUORILA_APP_ID com.example.quorila)
set(QUORILA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quorila)

# The binary finds its data relative to itself, so the installation can be moved (DESTDIR, a
# prefix of the user's own) without rebuilding.
file(RELATIVE_PATH QUORILA_DATA_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/quorila)
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/sdl/data_folder.cpp PROPERTIES
  COMPILE_DEFINITIONS QUORILA_DATA_FROM_BINARY="${QUORILA_DATA_FROM_BINARY}")

# The icons are the emblem painted by the game's own art code at every size.
add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE quorila_scene quorila_sdl)
set(ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(ICON_FILES)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${ICON_DIR}/${size}x${size}/apps/${QUORILA_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND make_icons ${ICON_DIR} ${QUORILA_APP_ID}
  DEPENDS make_icons
  COMMENT "Painting the desktop icons")
add_custom_target(icons ALL DEPENDS ${ICON_FILES})

# Texts that carry the version or the application id.
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
configure_file(${PACKAGING_DIR}/quorila.desktop.in ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.desktop
               @ONLY)
configure_file(${PACKAGING_DIR}/quorila.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/quorila.6.in ${CMAKE_BINARY_DIR}/quorila.6 @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/quorila.6.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/quorila.6 > ${CMAKE_BINARY_DIR}/quorila.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/quorila.6
  COMMENT "Compressing the man page")
add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/quorila.6.gz)

install(TARGETS quorila RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SOUND_DIR}/Rotate.wav ${SOUND_DIR}/Match.wav ${SOUND_DIR}/Win.wav
        DESTINATION ${QUORILA_DATA_DIR}/Resources/Sounds)
install(DIRECTORY ${ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/quorila.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: `./make.sh package`, or `cpack -G DEB` in a build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorila)
set(CPACK_PACKAGE_VENDOR "Tamberlyn Games")
set(CPACK_PACKAGE_CONTACT "Tamberlyn Games <hello@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hexagonal colour puzzle")
set(CPACK_PACKAGE_DESCRIPTION
    "Turn a ring of six hexagonal cells round its centre until every colour forms one group.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://games.example.com/quorila/)
# The libraries (SDL2, SDL2_mixer, SQLite and the C++ runtime) come from the binary itself; the
# font is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-inter)
include(CPack)
