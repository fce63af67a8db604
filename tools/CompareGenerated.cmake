# Runs a generator into SCRATCH and compares what it writes with SHIPPED, file by file, so
# committed data always is what its tool makes.
# Run by CTest: cmake -DTOOL=<exe> -DTOOL_ARGS=<args;...> -DPATTERN=<glob> -DWHAT=<noun>
#                     -DSHIPPED=<folder> -DSCRATCH=<folder> -P CompareGenerated.cmake
# TOOL_ARGS may name the scratch folder as {scratch}.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
string(REPLACE "{scratch}" "${SCRATCH}" arguments "${TOOL_ARGS}")
execute_process(COMMAND "${TOOL}" ${arguments} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${result})")
endif()

file(GLOB generated RELATIVE "${SCRATCH}" "${SCRATCH}/${PATTERN}")
file(GLOB shipped RELATIVE "${SHIPPED}" "${SHIPPED}/${PATTERN}")
list(SORT generated)
list(SORT shipped)
if(NOT generated STREQUAL shipped)
  message(FATAL_ERROR "${SHIPPED} does not hold exactly the generated ${WHAT}; run ${TOOL} again into it")
endif()
set(differ "")
foreach(name IN LISTS generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SCRATCH}/${name}" "${SHIPPED}/${name}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ "${name}")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "these shipped ${WHAT} differ from what the tool writes: ${differ}")
endif()
list(LENGTH generated count)
message(STATUS "${count} ${WHAT} reproduced byte for byte")
