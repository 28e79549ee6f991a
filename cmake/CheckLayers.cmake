# Refuses an include that runs up the chain of layers: a file may include only
# files of its own layer and of the layers below it. The chain, lowest first,
# is the one docs/architecture.md draws; each layer is a folder of src/,
# except the table's model and rules, a layer of their own under the robots
# (who reason with them) though they live in hand/. app/ sits on top of it all
# and may include everything. Run at configure time and again at build time
# (cmake -P) whenever a source changes, so that a back edge fails the build
# that adds it.
#
#   cmake -DCOINCHE_SRC=<src folder> -P CheckLayers.cmake
cmake_policy(SET CMP0057 NEW)  # IN_LIST, also under cmake -P
if(NOT COINCHE_SRC)
  message(FATAL_ERROR "CheckLayers: set COINCHE_SRC to the src folder")
endif()
# The chain, lowest first; the build's libraries link in this order too.
set(COINCHE_LAYERS platform cards state rules robots quests screens hand table lobby services)
# The layers that are files rather than a folder.
set(COINCHE_LAYER_FILES_rules hand/TableModel.h hand/Rules.h hand/Rules.cpp)

# The level in the chain of `path` (relative to src/), -1 when it is in none.
function(_coinche_layer_of path out)
  foreach(layer ${COINCHE_LAYERS})
    if(DEFINED COINCHE_LAYER_FILES_${layer} AND path IN_LIST COINCHE_LAYER_FILES_${layer})
      list(FIND COINCHE_LAYERS ${layer} level)
      set(${out} ${level} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX REPLACE "/.*$" "" folder "${path}")
  list(FIND COINCHE_LAYERS "${folder}" level)
  set(${out} ${level} PARENT_SCOPE)
endfunction()

set(_refused)
foreach(layer ${COINCHE_LAYERS})
  if(NOT IS_DIRECTORY ${COINCHE_SRC}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE _files RELATIVE ${COINCHE_SRC} ${COINCHE_SRC}/${layer}/*.h ${COINCHE_SRC}/${layer}/*.cpp)
  foreach(f ${_files})
    _coinche_layer_of(${f} _level)
    file(STRINGS ${COINCHE_SRC}/${f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
    foreach(line ${_lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _to "${line}")
      _coinche_layer_of(${_to} _toLevel)
      if(_toLevel EQUAL -1 OR _toLevel GREATER _level)
        string(STRIP "${line}" line)
        list(APPEND _refused "  src/${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_refused)
  list(JOIN _refused "\n" _text)
  list(JOIN COINCHE_LAYERS " < " _chainText)
  message(FATAL_ERROR "includes that run up the chain of layers (${_chainText}):\n${_text}\n"
                      "Move the code down, or hand the lower layer a notice or a hook to call.")
endif()
