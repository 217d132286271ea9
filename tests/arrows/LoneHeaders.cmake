# A header that no source of its library includes is compiled by nothing with that library's
# include folders, so a wrong-way include in it would pass the build. Compiles each such header
# alone, with the library's include folders and definitions; fails if any does not compile.
# With -DEVERY=ON it compiles every header alone: in a batched (unity) build a header that misses
# an include of its own is often given it by a source batched before it. -DSHALLOW=ON takes only
# the headers of DIR itself, not of its subfolders.
#   cmake -DCOMPILER=... -DINCLUDES=a|b -DDEFINES=X|Y -DROOT=src -DDIR=engine -DPROBES=dir
#         [-DEVERY=ON] [-DSHALLOW=ON] -P this
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" defines "${DEFINES}")
list(TRANSFORM includes PREPEND -I)
list(TRANSFORM defines PREPEND -D)

function(quoted_includes file out)
  file(STRINGS "${file}" lines REGEX "^#include \"[^\"]+\"")
  list(TRANSFORM lines REPLACE "^#include \"([^\"]+)\".*" "\\1")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(SHALLOW)
  file(GLOB headers RELATIVE "${ROOT}" "${ROOT}/${DIR}/*.h")
else()
  file(GLOB_RECURSE headers RELATIVE "${ROOT}" "${ROOT}/${DIR}/*.h")
endif()
file(GLOB_RECURSE sources "${ROOT}/${DIR}/*.cpp")
set(reached)
set(pending)
foreach(source IN LISTS sources)
  quoted_includes("${source}" found)
  list(APPEND pending ${found})
endforeach()
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST reached OR NOT EXISTS "${ROOT}/${header}")
    continue()
  endif()
  list(APPEND reached "${header}")
  quoted_includes("${ROOT}/${header}" found)
  list(APPEND pending ${found})
endwhile()

set(checked)
file(MAKE_DIRECTORY "${PROBES}")
foreach(header IN LISTS headers)
  if(header IN_LIST reached AND NOT EVERY)
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${header}" name)
  file(WRITE "${PROBES}/${name}.cpp" "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${includes} ${defines} "${PROBES}/${name}.cpp"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${header} does not compile alone:\n${output}")
  endif()
  list(APPEND checked "${header}")
endforeach()
message(STATUS "Compiled alone: ${checked}")
