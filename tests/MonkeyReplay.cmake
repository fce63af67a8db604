# A monkey's recording replayed from the command line is judged by the monkey's checks: a
# session that starts from a save with coins below zero fails the coins check at frame 0,
# with the same line the run printed, and exits 1.
# Called with -DPARKING=<exe> -DWORK=<folder>.
file(MAKE_DIRECTORY "${WORK}")
set(recording "${WORK}/monkey-3.jsonl")
file(WRITE "${recording}"
     "{\"session\":1,\"seed\":3,\"ads\":\"flaky\",\"screen\":[1280,720],\"save\":{\"coins\":-5},\"monkey\":20000}\n"
     "{\"frame\":10,\"event\":\"touch_begin\",\"finger\":6,\"x\":640.0,\"y\":360.0}\n"
     "{\"frame\":11,\"event\":\"touch_end\",\"finger\":6,\"x\":640.0,\"y\":360.0}\n"
     "{\"frame\":30,\"end\":true}\n")
execute_process(COMMAND "${PARKING}" --replay "${recording}" OUTPUT_VARIABLE said RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the replay exited ${status}, not 1:\n${said}")
endif()
if(NOT said STREQUAL "parking: monkey seed 3 failed at frame 0: coins: \"coins\" is -5\n")
  message(FATAL_ERROR "the replay said:\n${said}")
endif()
