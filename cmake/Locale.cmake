# The message catalogues: every po/CODE.po of po/LINGUAS compiled by GNU gettext's msgfmt into
# QUORILA_LOCALE_OUT/CODE/LC_MESSAGES/quorila.mo, where the game's own reader finds them.
find_program(MSGFMT msgfmt REQUIRED NO_CMAKE_FIND_ROOT_PATH)
file(READ ${CMAKE_SOURCE_DIR}/po/LINGUAS _linguas)
string(REGEX REPLACE "#[^\n]*" "" _linguas "${_linguas}")
string(REGEX MATCHALL "[A-Za-z_]+" QUORILA_LANGUAGES "${_linguas}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)

set(QUORILA_CATALOGUES)
foreach(lang ${QUORILA_LANGUAGES})
  set(_mo ${QUORILA_LOCALE_OUT}/${lang}/LC_MESSAGES/quorila.mo)
  add_custom_command(
    OUTPUT ${_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORILA_LOCALE_OUT}/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check --output-file=${_mo} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
    COMMENT "Compiling the ${lang} catalogue")
  list(APPEND QUORILA_CATALOGUES ${_mo})
endforeach()
add_custom_target(catalogues ALL DEPENDS ${QUORILA_CATALOGUES})
