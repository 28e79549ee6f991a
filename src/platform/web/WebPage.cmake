# The web build's program and page: coinche.js/.wasm/.data beside index.html,
# the page's script, the manifest, the icons and a service worker that caches
# every one of them, all in the build folder, ready to be served as it stands.
add_executable(coinche ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp)
target_compile_options(coinche PRIVATE ${COINCHE_WARNINGS})
target_link_libraries(coinche PRIVATE coinche_app)
set(_fonts /usr/share/fonts/truetype/dejavu)
target_link_options(coinche PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -lidbfs.js
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
  # SDL's audio calls back through dynCall, which this emscripten leaves out unless asked.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/library_funcs.json
  "SHELL:--preload-file ${COINCHE_WEB_ASSETS}@/assets"
  # The page's own icons are files beside index.html, not the game's.
  "SHELL:--exclude-file ${COINCHE_WEB_ASSETS}/web"
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
set_target_properties(coinche PROPERTIES SUFFIX ".js")
# The asset folder's contents are packed at link time: relink when they change.
set_property(TARGET coinche APPEND PROPERTY LINK_DEPENDS ${COINCHE_WEB_ASSETS}/stamp)

set(_page ${CMAKE_SOURCE_DIR}/src/platform/web/page)
add_custom_command(TARGET coinche POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DPAGE=${_page} -DOUT=${CMAKE_BINARY_DIR} -DICON=${COINCHE_WEB_ASSETS}/UI/icon.png -DICONS=${COINCHE_WEB_ASSETS}/web
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/src/platform/web/WritePage.cmake
  COMMENT "Writing the page, its manifest and its service worker"
  VERBATIM)
