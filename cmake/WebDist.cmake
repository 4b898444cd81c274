# Assembles the web bundle (run by cmake/Web.cmake after the link): the linked files, the page,
# the icons painted by the game's own art code, the licences, the pages the game ships with (their
# pictures, taken by the game's own screenshot command, are the manifest's screenshots too), and
# the service worker that caches exactly these files under the hash of their content. The same
# sources give the same bytes, so a rebuild with no change gives a returning player nothing to
# download.
set(SHELL ${SOURCE}/platform/web/shell)
file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST}/icons ${DIST}/licenses)
file(COPY ${BUILD}/quorila.wasm ${BUILD}/quorila.js DESTINATION ${DIST})
# Where the game asks for them, relative to the page.
file(COPY ${SOUNDS}/ DESTINATION ${DIST}/Resources/Sounds)
foreach(f index.html page.css boot.js page.js manifest.webmanifest)
  file(COPY ${SHELL}/${f} DESTINATION ${DIST})
endforeach()
file(COPY_FILE /usr/share/doc/fonts-inter/copyright ${DIST}/licenses/Inter.txt)
file(COPY_FILE ${SOURCE}/LICENSE ${DIST}/licenses/Quorila.txt)
# The pages the game's links open where the build names no address, with the About page's
# pictures: beside the page, so that the service worker keeps them for offline play too.
file(COPY ${PAGES}/about.html ${PAGES}/privacy-policy.html ${PAGES}/docs DESTINATION ${DIST})
file(COPY ${HOST_TOOLS}/docs/main-menu.png ${HOST_TOOLS}/docs/board.png
     DESTINATION ${DIST}/docs)

function(run_tool)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGV0} failed")
  endif()
endfunction()

# The emblem on its own for browsers' tabs and the `any` icons; on an opaque field, within the
# circle a launcher's mask leaves, for the maskable icon and the home screen of an iPhone.
run_tool(${HOST_TOOLS}/make_icons ${BUILD}/icons quorila 192 512)
run_tool(${HOST_TOOLS}/make_icons --opaque ${BUILD}/icons quorila-opaque 180 512)
foreach(size 192 512)
  file(COPY_FILE ${BUILD}/icons/${size}x${size}/apps/quorila.png ${DIST}/icons/icon-${size}.png)
endforeach()
file(COPY_FILE ${BUILD}/icons/512x512/apps/quorila-opaque.png ${DIST}/icons/maskable-512.png)
file(COPY_FILE ${BUILD}/icons/180x180/apps/quorila-opaque.png ${DIST}/icons/apple-touch-icon.png)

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
