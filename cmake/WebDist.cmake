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
file(COPY ${SHELL}/manifest.webmanifest DESTINATION ${DIST})

# A SHA-256 in hexadecimal as the base64 a Content-Security-Policy names it by.
function(hex_to_base64 hex out)
  set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(text "")
  foreach(at RANGE 0 ${length} 6)
    if(at EQUAL length)
      break()
    endif()
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" size)  # 6, 4 or 2 digits: 3, 2 or 1 bytes
    math(EXPR chars "${size} / 2 + 1")
    if(size LESS 6)
      string(SUBSTRING "000000" ${size} -1 pad)
      string(APPEND group "${pad}")
    endif()
    math(EXPR value "0x${group}")
    foreach(shift 18 12 6 0)
      if(chars EQUAL 0)
        string(APPEND text "=")
      else()
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${digits}" ${index} 1 digit)
        string(APPEND text "${digit}")
        math(EXPR chars "${chars} - 1")
      endif()
    endforeach()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The page with its styles and its own two scripts written in, so that they come with it and run
# while it is parsed: page.js then makes the WebGL context before the other files have come, and
# nothing holds the first paint of the loading picture back but the page itself. Each passes the
# page's Content-Security-Policy by the hash of its text.
file(READ ${SHELL}/index.html page)
set(script_hashes "")
set(style_hashes "")
foreach(piece "<link rel=\"stylesheet\" href=\"page.css\">|page.css|style"
              "<script src=\"boot.js\"></script>|boot.js|script"
              "<script src=\"page.js\"></script>|page.js|script")
  string(REPLACE "|" ";" piece "${piece}")
  list(GET piece 0 tag)
  list(GET piece 1 name)
  list(GET piece 2 element)
  file(READ ${SHELL}/${name} text)
  string(FIND "${page}" "${tag}" at)
  # Nothing in the text may end the element early or make the HTML parser read it otherwise.
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</${element}" closes)
  string(FIND "${lower}" "<!--" comment)
  if(at LESS 0 OR NOT closes EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "${name} cannot be written into index.html")
  endif()
  string(REPLACE "${tag}" "<${element}>${text}</${element}>" page "${page}")
  string(SHA256 hash "${text}")
  hex_to_base64(${hash} hash)
  string(APPEND ${element}_hashes " 'sha256-${hash}'")
endforeach()
foreach(directive script style)
  set(from "${directive}-src 'self'")
  if(directive STREQUAL "script")
    string(APPEND from " 'wasm-unsafe-eval'")
  endif()
  string(FIND "${page}" "${from}" at)
  if(at LESS 0)
    message(FATAL_ERROR "index.html has no \"${from}\" to add the inline hashes to")
  endif()
  string(REPLACE "${from}" "${from}${${directive}_hashes}" page "${page}")
endforeach()
file(WRITE ${DIST}/index.html "${page}")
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
