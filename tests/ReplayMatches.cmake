# Records an autopilot run of a level, replays the recording, and fails unless both runs
# print the same result, the same final car pose to the last bit and the same saved keys.
# Called with -DPARKING=<exe> -DLEVEL=<index> -DWORK=<folder>.
file(MAKE_DIRECTORY "${WORK}")
set(recording "${WORK}/level${LEVEL}.jsonl")
execute_process(COMMAND "${PARKING}" --headless --autopilot --level ${LEVEL} --record "${recording}" --dump-store
                OUTPUT_VARIABLE recorded RESULT_VARIABLE recordStatus ERROR_QUIET)
if(NOT recordStatus EQUAL 0)
  message(FATAL_ERROR "the recording run failed (${recordStatus})")
endif()
execute_process(COMMAND "${PARKING}" --headless --replay "${recording}" --dump-store
                OUTPUT_VARIABLE replayed RESULT_VARIABLE replayStatus ERROR_QUIET)
if(NOT replayStatus EQUAL 0)
  message(FATAL_ERROR "the replay failed (${replayStatus})")
endif()
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "the replay differs\nrecorded:\n${recorded}\nreplayed:\n${replayed}")
endif()
if(NOT recorded MATCHES "\"completed\":true")
  message(FATAL_ERROR "the recorded run did not complete the level:\n${recorded}")
endif()
message(STATUS "replay matches:\n${replayed}")
