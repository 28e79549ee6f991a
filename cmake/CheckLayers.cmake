# Refuses an include that runs up the chain of folders: a file of src/F may
# include only F itself and the folders below F. The chain, lowest first, is
# the one docs/architecture.md draws; app/ sits on top of it and may include
# them all. Run at configure time and again at build time (cmake -P) whenever
# a source changes, so that a back edge fails the build that adds it.
#
#   cmake -DCOINCHE_SRC=<src folder> -P CheckLayers.cmake
if(NOT COINCHE_SRC)
  message(FATAL_ERROR "CheckLayers: set COINCHE_SRC to the src folder")
endif()
# The chain, lowest first; the build's libraries link in this order too.
set(COINCHE_LAYERS platform cards state rules robots quests screens hand table lobby services)

set(_refused)
set(_level 0)
foreach(folder ${COINCHE_LAYERS})
  file(GLOB_RECURSE _files ${COINCHE_SRC}/${folder}/*.h ${COINCHE_SRC}/${folder}/*.cpp)
  foreach(f ${_files})
    file(STRINGS ${f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
    foreach(line ${_lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/.*$" "\\1" _to "${line}")
      list(FIND COINCHE_LAYERS ${_to} _toLevel)
      if(_toLevel EQUAL -1 OR _toLevel GREATER _level)
        file(RELATIVE_PATH _rel ${COINCHE_SRC} ${f})
        string(STRIP "${line}" line)
        list(APPEND _refused "  src/${_rel}: ${line}")
      endif()
    endforeach()
  endforeach()
  math(EXPR _level "${_level} + 1")
endforeach()

if(_refused)
  list(JOIN _refused "\n" _text)
  list(JOIN COINCHE_LAYERS " < " _chainText)
  message(FATAL_ERROR "includes that run up the chain of folders (${_chainText}):\n${_text}\n"
                      "Move the code down, or hand the lower folder a notice or a hook to call.")
endif()
