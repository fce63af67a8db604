# Draws the play scene off screen and fails unless a PNG was written.
# Called with -DPARKING=<exe> -DSHOT=<file>.
file(REMOVE "${SHOT}")
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND "${PARKING}" --level 0 --screenshot "${SHOT}" --frames 30 RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screenshot run failed (${status})")
endif()
file(SIZE "${SHOT}" size)
if(size LESS 1000)
  message(FATAL_ERROR "the screenshot is empty (${size} bytes)")
endif()
