# Replays a golden recording twice: both runs must print the same thing to the last bit, and
# the outcome must match the expected-outcome file (golden_check prints each difference).
# Called with -DPARKING=<exe> -DCHECK=<golden_check> -DRECORDING=<jsonl> -DEXPECTED=<json> -DWORK=<folder>.
file(MAKE_DIRECTORY "${WORK}")
foreach(run first second)
  execute_process(COMMAND "${PARKING}" --headless --replay "${RECORDING}" --dump-store
                  OUTPUT_VARIABLE output_${run} ERROR_VARIABLE log_${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} replay of ${RECORDING} failed (${status}):\n${log_${run}}")
  endif()
endforeach()
if(NOT output_first STREQUAL output_second)
  message(FATAL_ERROR "two replays of ${RECORDING} differ\nfirst:\n${output_first}\nsecond:\n${output_second}")
endif()
file(WRITE "${WORK}/replay.out" "${output_first}")
# golden_check prints its differences straight to the test's output, one unwrapped line each.
execute_process(COMMAND "${CHECK}" compare "${EXPECTED}" "${WORK}/replay.out" RESULT_VARIABLE checkStatus)
if(NOT checkStatus EQUAL 0)
  message(FATAL_ERROR "${RECORDING} no longer replays to ${EXPECTED} (the differences are above)")
endif()
message(STATUS "replay matches ${EXPECTED}:\n${output_first}")
