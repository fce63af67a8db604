# The autopilot plays a level to the same result whatever the ad network does: every ad
# filled, none, a network that never starts, or seeded failures of every kind.
# Called with -DPARKING=<exe>.
set(expected "")
foreach(mode fill none fail-init flaky)
  execute_process(COMMAND "${PARKING}" --headless --autopilot --level 2 --ads ${mode} OUTPUT_VARIABLE result
                  ERROR_VARIABLE said RESULT_VARIABLE status TIMEOUT 120)
  string(STRIP "${result}" result)
  if(NOT status EQUAL 0 OR NOT result MATCHES "\"completed\":true")
    message(FATAL_ERROR "--ads ${mode}: exit ${status}, result '${result}'\n${said}")
  endif()
  if(expected STREQUAL "")
    set(expected "${result}")
  elseif(NOT result STREQUAL expected)
    message(FATAL_ERROR "--ads ${mode} played to\n${result}\nnot, as with every ad filled,\n${expected}")
  endif()
endforeach()
