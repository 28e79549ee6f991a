# The libraries of the web build, compiled to WebAssembly by tools/web/toolchain.sh
# into COINCHE_WEB_PREFIX, and the assets a desktop build drew (COINCHE_WEB_ASSETS).
set(COINCHE_WEB_PREFIX "$ENV{COINCHE_WEB_PREFIX}" CACHE PATH "Prefix of the WebAssembly libraries (tools/web/toolchain.sh --prefix)")
set(COINCHE_WEB_ASSETS "" CACHE PATH "Folder of the art and sounds a desktop build generated")
if(NOT IS_DIRECTORY "${COINCHE_WEB_PREFIX}/lib")
  message(FATAL_ERROR "COINCHE_WEB_PREFIX (${COINCHE_WEB_PREFIX}) holds no libraries: run tools/web/toolchain.sh")
endif()
if(NOT IS_DIRECTORY "${COINCHE_WEB_ASSETS}")
  message(FATAL_ERROR "COINCHE_WEB_ASSETS (${COINCHE_WEB_ASSETS}) is not a folder of generated assets")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${COINCHE_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${COINCHE_WEB_PREFIX})

# Ours, not the config of emscripten's own SDL2 port in its sysroot.
set(SDL2_DIR ${COINCHE_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG PATHS ${COINCHE_WEB_PREFIX}/lib/cmake/SDL2 NO_DEFAULT_PATH)
find_package(Freetype REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image decodes PNG and JPEG with its own stb code here, yet its package
# file still looks for the system libraries: stand-ins satisfy it.
foreach(dep JPEG PNG)
  if(NOT TARGET ${dep}::${dep})
    add_library(${dep}::${dep} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION ${COINCHE_WEB_PREFIX}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${COINCHE_WEB_PREFIX}/include)
# The JSON headers through a folder that holds only them.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${COINCHE_WEB_PREFIX}/json)

# Where the game finds its art in the page's file system.
set(COINCHE_ASSET_DIR /assets)
# The C++20 pieces libc++ 13 lacks; symmetric transfer between coroutines
# needs real tail calls.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/include)
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
