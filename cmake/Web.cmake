# The web build: the same engine, game and scene, the browser backend (platform/web) and the
# page's entry point, linked by Emscripten into plain static files in QUORILA_WEB_DIST.
# Configured by `./make.sh web` through emcmake; the native tools that paint the icons and make
# the sounds, and take the screenshots, are built first on the machine itself and named by
# QUORILA_HOST_TOOLS.

set(QUORILA_HOST_TOOLS "" CACHE PATH
    "Folder with the native make_sounds and make_icons, and the screenshots in docs/")
set(QUORILA_WEB_DIST ${CMAKE_BINARY_DIR}/dist CACHE PATH "Where the bundle is written")
if(NOT EXISTS ${QUORILA_HOST_TOOLS}/make_sounds OR NOT EXISTS ${QUORILA_HOST_TOOLS}/make_icons
   OR NOT EXISTS ${QUORILA_HOST_TOOLS}/docs/board.png)
  message(FATAL_ERROR "QUORILA_HOST_TOOLS must name a native build with make_sounds, "
                      "make_icons and the screenshots (./make.sh web builds them)")
endif()

set(QUORILA_PAGES_DIR ${CMAKE_BINARY_DIR}/pages)
include(cmake/Pages.cmake)

# What the game reads from its file system before its first frame, the fonts and the
# catalogues, linked into the module's own data (cmake/WebFiles.cmake): they come with
# quorila.wasm, with no request of their own, and are in memory the moment the module is. The
# sounds are plain files beside the page (in ${SOUND_STAGE}, copied by cmake/WebDist.cmake),
# which the page fetches once the game shows.
set(FONT_DIR /usr/share/fonts/opentype/inter)
set(STAGE ${CMAKE_BINARY_DIR}/data)
set(SOUND_STAGE ${CMAKE_BINARY_DIR}/sounds)
set(STAGED ${STAGE}/fonts/Inter-Regular.otf ${STAGE}/fonts/Inter-SemiBold.otf)
set(SOUNDS ${SOUND_STAGE}/Rotate.wav ${SOUND_STAGE}/Match.wav ${SOUND_STAGE}/Win.wav)
add_custom_command(
  OUTPUT ${STAGED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${FONT_DIR}/Inter-Regular.otf ${FONT_DIR}/Inter-SemiBold.otf
          ${STAGE}/fonts
  COMMENT "Staging the fonts of the web bundle")
add_custom_command(
  OUTPUT ${SOUNDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_STAGE}
  COMMAND ${QUORILA_HOST_TOOLS}/make_sounds ${SOUND_STAGE}
  DEPENDS ${QUORILA_HOST_TOOLS}/make_sounds
  COMMENT "Making the sounds of the web bundle")
set(QUORILA_LOCALE_OUT ${STAGE}/locale)
include(${CMAKE_SOURCE_DIR}/cmake/Locale.cmake)
list(APPEND STAGED ${QUORILA_CATALOGUES})
add_custom_target(web_files DEPENDS ${STAGED} ${SOUNDS})
set(BUNDLE_ASM ${CMAKE_BINARY_DIR}/bundle_files.s)
set(BUNDLE_OBJECT ${CMAKE_BINARY_DIR}/bundle_files.o)
add_custom_command(
  OUTPUT ${BUNDLE_OBJECT}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${STAGE} -DOUT=${BUNDLE_ASM}
          -P ${CMAKE_SOURCE_DIR}/cmake/WebFiles.cmake
  COMMAND ${CMAKE_C_COMPILER} -c ${BUNDLE_ASM} -o ${BUNDLE_OBJECT}
  DEPENDS ${STAGED} ${CMAKE_SOURCE_DIR}/cmake/WebFiles.cmake
  COMMENT "Linking the start's files into the web module")

add_executable(quorila app/web_main.cpp ${BUNDLE_OBJECT})
set_target_properties(quorila PROPERTIES SUFFIX ".js")
target_link_libraries(quorila PRIVATE quorila_script quorila_web)
add_dependencies(quorila web_files)
target_link_options(quorila PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  # The static constructors (the standard streams' locale among them) run at link time, not on
  # every start; this build reads no environment variable, which these would not see.
  -sEVAL_CTORS=2
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_quorila_start,_quorila_failure,_quorila_end,_quorila_resize,_quorila_frame,_quorila_finger,_quorila_mouse,_quorila_key,_quorila_pad,_quorila_back,_quorila_pause,_quorila_run,_quorila_run_limit,_quorila_context_restored
  -sEXPORTED_RUNTIME_METHODS=ccall,lengthBytesUTF8,stringToUTF8
  # The C library's file calls are answered by platform/web/bundle_files.cpp, from the files
  # linked in above, in place of Emscripten's file system in JavaScript; -u takes that part of
  # quorila_web into the link before the C library asks for it.
  -sFILESYSTEM=0 "LINKER:-u,__syscall_open")

# The page, its manifest, icons, licence and service worker beside the linked files, written
# again on every build (it takes a moment), so an edit of the page is never left out.
add_custom_target(web_dist ALL
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
          -DSOUNDS=${SOUND_STAGE}
          -DDIST=${QUORILA_WEB_DIST} -DHOST_TOOLS=${QUORILA_HOST_TOOLS}
          -DPAGES=${QUORILA_PAGES_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/WebDist.cmake
  DEPENDS quorila pages
  COMMENT "Writing the web bundle to ${QUORILA_WEB_DIST}")
