# Installing the game the way a desktop expects: the binary, its data, a menu entry with icons,
# software-centre metadata, a man page, its pages and documents, and a Debian package of all of
# it. The package is built with the binary in games/ (`./make.sh package` asks for it with
# -DCMAKE_INSTALL_BINDIR=games, and the distribution's hardening flags); a plain install keeps
# bin/.
include(GNUInstallDirs)
# The package's documentation folder is named after the package, as Debian's are.
set(QUORILA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorila)
set(QUORILA_FULL_DOC_DIR ${CMAKE_INSTALL_FULL_DATADIR}/doc/quorila)

# A reverse-DNS name that no player opens; it names the installed files that desktops look up,
# so changing it would leave a second menu entry behind on every upgrade.
set(QUORILA_APP_ID com.example.quorila)
set(QUORILA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quorila)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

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

# The README's pictures that the game can take itself, taken by its own screenshot command: the
# About page shows them, and the metainfo names them where the web build publishes them.
set(SHOT_DIR ${CMAKE_BINARY_DIR}/docs)
set(SHOT_FILES ${SHOT_DIR}/main-menu.png ${SHOT_DIR}/board.png)
add_custom_command(
  OUTPUT ${SHOT_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHOT_DIR}
  COMMAND ${CMAKE_COMMAND} -E chdir ${SHOT_DIR} $<TARGET_FILE:quorila> --headless
          --screen 540x960 --seed 11 --script ${PACKAGING_DIR}/screenshots.script
  DEPENDS quorila ${PACKAGING_DIR}/screenshots.script
  COMMENT "Taking the screenshots")
add_custom_target(readme_screenshots ALL DEPENDS ${SHOT_FILES})

# The About page and the privacy policy, beside the sounds in the data folder (the binary's own
# folder in the build tree).
set(QUORILA_PAGES_DIR ${CMAKE_BINARY_DIR})
include(cmake/Pages.cmake)

# The package's maintainer: the maker where it names a contact, else the distribution's packager
# (as Debian's own tools take it), else an address that says plainly that it is none.
if(QUORILA_CONTACT)
  set(QUORILA_MAINTAINER "Tamberlyn Games <${QUORILA_CONTACT}>")
elseif(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(QUORILA_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(QUORILA_MAINTAINER "Tamberlyn Games <quorila@tamberlyn.invalid>")
endif()

# What the addresses add to each text; empty where a build names none.
set(METAINFO_ADDRESSES "")
set(MAN_ADDRESSES "")
set(COPYRIGHT_ADDRESSES "")
if(QUORILA_HOMEPAGE)
  set(home "${QUORILA_HOMEPAGE}")
  if(NOT home MATCHES "/$")
    string(APPEND home "/")
  endif()
  string(APPEND METAINFO_ADDRESSES "  <url type=\"homepage\">${QUORILA_HOMEPAGE}</url>\n")
  string(APPEND MAN_ADDRESSES ".TP\nHome page\n.UR ${QUORILA_HOMEPAGE}\n.UE\n")
  string(APPEND COPYRIGHT_ADDRESSES "Source: ${QUORILA_HOMEPAGE}\n")
  string(APPEND METAINFO_ADDRESSES "  <screenshots>\n"
    "    <screenshot type=\"default\">\n      <caption>The main menu</caption>\n"
    "      <image type=\"source\" width=\"540\" height=\"960\">${home}docs/main-menu.png</image>\n"
    "    </screenshot>\n    <screenshot>\n      <caption>A board of five colours</caption>\n"
    "      <image type=\"source\" width=\"540\" height=\"960\">${home}docs/board.png</image>\n"
    "    </screenshot>\n  </screenshots>\n")
endif()
if(QUORILA_CONTACT)
  string(APPEND METAINFO_ADDRESSES "  <update_contact>${QUORILA_CONTACT}</update_contact>\n")
  string(APPEND MAN_ADDRESSES ".TP\nContact\n.MT ${QUORILA_CONTACT}\n.ME\n")
  string(APPEND COPYRIGHT_ADDRESSES "Upstream-Contact: Tamberlyn Games <${QUORILA_CONTACT}>\n")
endif()
if(QUORILA_PRIVACY_POLICY)
  string(APPEND MAN_ADDRESSES ".TP\nPrivacy policy\n.UR ${QUORILA_PRIVACY_POLICY}\n.UE\n")
endif()

# The release the version belongs to is the changelog's first entry; a version with none is a
# release nobody wrote down, so the build stops.
file(STRINGS ${PACKAGING_DIR}/changelog.in top LIMIT_COUNT 1)
if(NOT top MATCHES "^quorila \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in begins with \"${top}\", not version "
                      "${PROJECT_VERSION}: write its entry first")
endif()
file(STRINGS ${PACKAGING_DIR}/changelog.in dated REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9]" day "${dated}")
string(REGEX MATCHALL "[^ ]+" day "${day}")
list(GET day 0 d)
list(GET day 1 m)
list(GET day 2 y)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${m} m)
math(EXPR m "${m} + 1" OUTPUT_FORMAT DECIMAL)
if(m LESS 10)
  set(m 0${m})
endif()
if(d LESS 10)
  set(d 0${d})
endif()
set(QUORILA_RELEASE_DATE ${y}-${m}-${d})

# Texts that carry the version, the application id or the addresses.
configure_file(${PACKAGING_DIR}/quorila.desktop.in ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.desktop
               @ONLY)
configure_file(${PACKAGING_DIR}/quorila.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/quorila.6.in ${CMAKE_BINARY_DIR}/quorila.6 @ONLY)
configure_file(${PACKAGING_DIR}/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
foreach(text quorila.6 doc/changelog)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${text}.gz
    COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/${text} > ${CMAKE_BINARY_DIR}/${text}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/${text}
    COMMENT "Compressing ${text}")
endforeach()
add_custom_target(compressed ALL DEPENDS ${CMAKE_BINARY_DIR}/quorila.6.gz
                                         ${CMAKE_BINARY_DIR}/doc/changelog.gz)
# The documentation's privacy policy is the one the game opens, not a second copy to keep.
file(RELATIVE_PATH page_from_doc ${QUORILA_FULL_DOC_DIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/quorila/${QUORILA_PRIVACY_PAGE})
file(CREATE_LINK ${page_from_doc} ${CMAKE_BINARY_DIR}/doc/${QUORILA_PRIVACY_PAGE} SYMBOLIC)

install(TARGETS quorila RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# `cmake --install --strip` and the package strip the binary; what strip leaves of the
# compiler's notes and comments is no use to anyone either.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quorila\"
      RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR \"strip failed on the installed quorila\")
    endif()
  endif()")
install(FILES ${SOUND_DIR}/Rotate.wav ${SOUND_DIR}/Match.wav ${SOUND_DIR}/Win.wav
        DESTINATION ${QUORILA_DATA_DIR}/Resources/Sounds)
install(DIRECTORY ${QUORILA_LOCALE_OUT} DESTINATION ${QUORILA_DATA_DIR})
install(FILES ${QUORILA_PAGE_FILES} DESTINATION ${QUORILA_DATA_DIR})
install(FILES ${SHOT_FILES} ${QUORILA_COPIED_PICTURES} DESTINATION ${QUORILA_DATA_DIR}/docs)
install(DIRECTORY ${ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${QUORILA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/quorila.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The pages are the game's data, which it opens itself, not documents that a system may leave
# out (Debian's policy: nothing may need /usr/share/doc to work).
install(FILES ${PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quorila)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
              ${CMAKE_BINARY_DIR}/doc/${QUORILA_PRIVACY_PAGE}
        DESTINATION ${QUORILA_DOC_DIR})

# The Debian package: `./make.sh package`, or `cpack -G DEB` in a build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorila)
set(CPACK_PACKAGE_VENDOR "Tamberlyn Games")
set(CPACK_PACKAGE_CONTACT "${QUORILA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hexagonal colour puzzle")
# The extended description, which CPack indents and whose empty lines it turns into " .".
file(READ ${PACKAGING_DIR}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
if(QUORILA_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORILA_HOMEPAGE})
endif()
# The libraries (SDL2, SDL2_mixer, SQLite and the C++ runtime) come from the binary itself; the
# font is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-inter)
include(CPack)
