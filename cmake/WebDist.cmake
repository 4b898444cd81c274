# Assembles the web bundle (run by cmake/Web.cmake after the link): the linked files, the page,
# the icons painted by the game's own art code, the licences, the pages the game ships with, and
# the service worker that caches exactly these files under the hash of their content.
set(SHELL ${SOURCE}/platform/web/shell)
file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST}/icons ${DIST}/licenses)
foreach(f quorila.js quorila.wasm quorila.data)
  file(COPY ${BUILD}/${f} DESTINATION ${DIST})
endforeach()
foreach(f index.html page.js page.css manifest.webmanifest)
  file(COPY ${SHELL}/${f} DESTINATION ${DIST})
endforeach()
file(COPY_FILE /usr/share/doc/fonts-inter/copyright ${DIST}/licenses/Inter.txt)
file(COPY_FILE ${SOURCE}/LICENSE ${DIST}/licenses/Quorila.txt)
# The pages the game's links open where the build names no address, with the About page's
# pictures: beside the page, so that the service worker keeps them for offline play too.
file(COPY ${PAGES}/about.html ${PAGES}/privacy-policy.html ${PAGES}/docs DESTINATION ${DIST})
file(COPY ${HOST_TOOLS}/docs/main-menu.png ${HOST_TOOLS}/docs/board.png
     DESTINATION ${DIST}/docs)

execute_process(COMMAND ${HOST_TOOLS}/make_icons ${BUILD}/icons quorila 192 512
                RESULT_VARIABLE painted)
if(NOT painted EQUAL 0)
  message(FATAL_ERROR "make_icons failed")
endif()
foreach(size 192 512)
  file(COPY_FILE ${BUILD}/icons/${size}x${size}/apps/quorila.png ${DIST}/icons/icon-${size}.png)
endforeach()

file(GLOB_RECURSE files RELATIVE ${DIST} ${DIST}/*)
list(SORT files)
set(hashes "")
set(listed "\"./\"")
foreach(f ${files})
  file(SHA256 ${DIST}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND listed ", \"${f}\"")
endforeach()
string(SHA256 BUNDLE_HASH "${hashes}")
string(SUBSTRING ${BUNDLE_HASH} 0 16 BUNDLE_HASH)
set(BUNDLE_FILES ${listed})
configure_file(${SHELL}/sw.js.in ${DIST}/sw.js @ONLY)
