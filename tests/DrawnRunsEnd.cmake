# Drawn runs (off screen) end and say what their headless twins say: a replay whose
# recording claims a far end stops at the longest replay, and the autopilot under
# --fps-report prints the same result line as headless. Called with -DPARKING=<exe> -DWORK=<folder>.
file(MAKE_DIRECTORY "${WORK}")
set(ENV{SDL_VIDEODRIVER} offscreen)
# Under the sanitizers Mesa's software driver leaks what it never frees; the drawn runs
# skip only the leak check (a no-op in other builds).
set(drawnAsan "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
set(far "${WORK}/far-end.jsonl")
file(WRITE "${far}" "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":1000000000000,\"end\":true}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${drawnAsan} "${PARKING}" --replay "${far}" --fps-report OUTPUT_VARIABLE drawn ERROR_VARIABLE said
                RESULT_VARIABLE status TIMEOUT 240)
if(NOT status EQUAL 0 OR NOT drawn MATCHES "fps=")
  message(FATAL_ERROR "the drawn replay of a far end did not end with its figures (${status}):\n${drawn}${said}")
endif()
if(NOT said MATCHES "ends at frame 1000000000000; the replay stops at frame 10800")
  message(FATAL_ERROR "the drawn replay did not say where it stops:\n${said}")
endif()

execute_process(COMMAND "${PARKING}" --headless --autopilot --level 3 OUTPUT_VARIABLE headless ERROR_QUIET
                RESULT_VARIABLE status TIMEOUT 60)
string(STRIP "${headless}" headless)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${drawnAsan} "${PARKING}" --autopilot --level 3 --fps-report OUTPUT_VARIABLE drawn ERROR_QUIET
                RESULT_VARIABLE status TIMEOUT 60)
string(FIND "${drawn}" "${headless}\n" at)
if(NOT status EQUAL 0 OR NOT headless MATCHES "\"completed\":true" OR at EQUAL -1)
  message(FATAL_ERROR "the drawn autopilot run (${status}) did not print the headless result\n${headless}\n:\n${drawn}")
endif()
