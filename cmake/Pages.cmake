# The pages every build ships with and opens itself (game/settings.h names them): the README as
# the About page, with its pictures, and the privacy policy. Written into QUORILA_PAGES_DIR.
find_program(CMARK_GFM cmark-gfm REQUIRED)

set(QUORILA_ABOUT_PAGE about.html)
set(QUORILA_PRIVACY_PAGE privacy-policy.html)
set(CONTACT_PARAGRAPH "")
if(QUORILA_CONTACT)
  set(CONTACT_PARAGRAPH "\n## Questions\n\nWrite to <${QUORILA_CONTACT}>.\n")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/privacy-policy.md.in
               ${CMAKE_BINARY_DIR}/privacy-policy.md @ONLY)

set(_page_script ${CMAKE_SOURCE_DIR}/cmake/Page.cmake)
add_custom_command(
  OUTPUT ${QUORILA_PAGES_DIR}/${QUORILA_ABOUT_PAGE}
  COMMAND ${CMAKE_COMMAND} -DCMARK=${CMARK_GFM} -DINPUT=${CMAKE_SOURCE_DIR}/README.md
          -DOUTPUT=${QUORILA_PAGES_DIR}/${QUORILA_ABOUT_PAGE} "-DTITLE=About Quorila"
          -P ${_page_script}
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${_page_script}
  COMMENT "Writing the About page")
add_custom_command(
  OUTPUT ${QUORILA_PAGES_DIR}/${QUORILA_PRIVACY_PAGE}
  COMMAND ${CMAKE_COMMAND} -DCMARK=${CMARK_GFM} -DINPUT=${CMAKE_BINARY_DIR}/privacy-policy.md
          -DOUTPUT=${QUORILA_PAGES_DIR}/${QUORILA_PRIVACY_PAGE}
          "-DTITLE=Quorila: privacy policy" -P ${_page_script}
  DEPENDS ${CMAKE_BINARY_DIR}/privacy-policy.md ${_page_script}
  COMMENT "Writing the privacy policy")
set(QUORILA_PAGE_FILES ${QUORILA_PAGES_DIR}/${QUORILA_ABOUT_PAGE}
                       ${QUORILA_PAGES_DIR}/${QUORILA_PRIVACY_PAGE})

# The README's picture of the page in a browser cannot be taken by the game itself: it ships as
# it is in the repository.
set(QUORILA_COPIED_PICTURES ${QUORILA_PAGES_DIR}/docs/web-phone.png)
add_custom_command(
  OUTPUT ${QUORILA_COPIED_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/web-phone.png
          ${QUORILA_PAGES_DIR}/docs/web-phone.png
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/web-phone.png)
add_custom_target(pages ALL DEPENDS ${QUORILA_PAGE_FILES} ${QUORILA_COPIED_PICTURES})
