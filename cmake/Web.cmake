# The web build: the same engine, game and scene, the browser backend (platform/web) and the
# page's entry point, linked by Emscripten into plain static files in QUORILA_WEB_DIST.
# Configured by `./make.sh web` through emcmake; the native tools that paint the icons and make
# the sounds, and take the screenshots, are built first on the machine itself and named by
# QUORILA_HOST_TOOLS.

set(QUORILA_HOST_TOOLS "" CACHE PATH
    "Folder with the native make_sounds, make_icons and check_font_subset, and docs/'s screenshots")
set(QUORILA_WEB_DIST ${CMAKE_BINARY_DIR}/dist CACHE PATH "Where the bundle is written")
if(NOT EXISTS ${QUORILA_HOST_TOOLS}/make_sounds OR NOT EXISTS ${QUORILA_HOST_TOOLS}/make_icons
   OR NOT EXISTS ${QUORILA_HOST_TOOLS}/check_font_subset
   OR NOT EXISTS ${QUORILA_HOST_TOOLS}/docs/board.png)
  message(FATAL_ERROR "QUORILA_HOST_TOOLS must name a native build with make_sounds, "
                      "make_icons, check_font_subset and the screenshots (./make.sh web builds "
                      "them)")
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
set(STAGED)
set(SOUNDS ${SOUND_STAGE}/Rotate.wav ${SOUND_STAGE}/Match.wav ${SOUND_STAGE}/Win.wav)
# The faces carry only the letters the game can show, a fifth of the system's files, which hold
# thousands it never draws: every text of the catalogues and of the code (the sources
# themselves, so a new literal cannot be missed), and whole blocks besides as a margin: Latin-1,
# Latin Extended-A, the Cyrillic of Russian and Ukrainian, general punctuation, arrows and the
# minus. The engine reads no glyph substitutions, and without them no alternate forms are
# carried; the missing glyph keeps its box. check_font_subset then fails the build for any
# letter of the texts that is missing, or any letter that draws, advances or kerns otherwise
# than in the system's face (the desktop and the headless runner read those).
find_program(HB_SUBSET hb-subset REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(FONT_MARGIN 20-7E,A0-17F,400-45F,490-491,2000-206F,20AC,2122,2190-2195,2212,FFFD)
set(FONT_TEXTS ${CMAKE_SOURCE_DIR}/po/quorila.pot ${CMAKE_SOURCE_DIR}/game/languages.cpp)
set(QUORILA_LOCALE_OUT ${STAGE}/locale)
include(${CMAKE_SOURCE_DIR}/cmake/Locale.cmake)
foreach(lang ${QUORILA_LANGUAGES})
  list(APPEND FONT_TEXTS ${CMAKE_SOURCE_DIR}/po/${lang}.po)
endforeach()
file(GLOB_RECURSE FONT_CODE CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/board/*.cpp ${CMAKE_SOURCE_DIR}/board/*.h
     ${CMAKE_SOURCE_DIR}/cells/*.cpp ${CMAKE_SOURCE_DIR}/cells/*.h
     ${CMAKE_SOURCE_DIR}/progress/*.cpp ${CMAKE_SOURCE_DIR}/progress/*.h
     ${CMAKE_SOURCE_DIR}/menus/*.cpp ${CMAKE_SOURCE_DIR}/menus/*.h
     ${CMAKE_SOURCE_DIR}/hud/*.cpp ${CMAKE_SOURCE_DIR}/hud/*.h
     ${CMAKE_SOURCE_DIR}/sound/*.cpp ${CMAKE_SOURCE_DIR}/sound/*.h
     ${CMAKE_SOURCE_DIR}/diag/*.cpp ${CMAKE_SOURCE_DIR}/diag/*.h
     ${CMAKE_SOURCE_DIR}/scene/*.cpp ${CMAKE_SOURCE_DIR}/scene/*.h)
list(SORT FONT_CODE)
set(_font_text_args)
foreach(f ${FONT_TEXTS} ${FONT_CODE})
  list(APPEND _font_text_args --text-file=${f})
endforeach()
foreach(face Regular SemiBold)
  set(_font ${STAGE}/fonts/Inter-${face}.otf)
  set(_cut ${CMAKE_BINARY_DIR}/fonts-cut/Inter-${face}.otf)
  # Cut outside the stage and moved in once checked, so a failed check leaves nothing there
  # that looks done, or that cmake/WebFiles.cmake would link in.
  add_custom_command(
    OUTPUT ${_font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE}/fonts ${CMAKE_BINARY_DIR}/fonts-cut
    COMMAND ${HB_SUBSET} --font-file=${FONT_DIR}/Inter-${face}.otf --unicodes=${FONT_MARGIN}
            ${_font_text_args} --drop-tables+=GSUB --notdef-outline
            --output-file=${_cut}
    COMMAND ${QUORILA_HOST_TOOLS}/check_font_subset ${FONT_DIR}/Inter-${face}.otf ${_cut}
            ${FONT_TEXTS}
    COMMAND ${CMAKE_COMMAND} -E rename ${_cut} ${_font}
    DEPENDS ${FONT_DIR}/Inter-${face}.otf ${FONT_TEXTS} ${FONT_CODE}
            ${QUORILA_HOST_TOOLS}/check_font_subset
    COMMENT "Cutting the web bundle's Inter ${face} down to the game's letters")
  list(APPEND STAGED ${_font})
endforeach()
add_custom_command(
  OUTPUT ${SOUNDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_STAGE}
  COMMAND ${QUORILA_HOST_TOOLS}/make_sounds ${SOUND_STAGE}
  DEPENDS ${QUORILA_HOST_TOOLS}/make_sounds
  COMMENT "Making the sounds of the web bundle")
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
