# Runs bench/measure-frames.sh in a tiny mode and fails unless every figure line is there, in
# its order, with its fields: the game and its baseline at the level start, the same in
# reverse, the capped runs, the two ratios, then the smoothness run and its slowest frames.
# Called with -DSCRIPT=<measure-frames.sh> -DBUILD=<build folder>.
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND bash "${SCRIPT}" "${BUILD}" 30 30 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "measure-frames.sh failed (${status}):\n${out}\n${err}")
endif()
string(REGEX REPLACE "\n$" "" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(fps "fps=[0-9]+\\.[0-9] cpu_ms=[0-9]+\\.[0-9][0-9] draw_calls=[1-9][0-9]* first_frame_ms=[0-9]+ peak_rss_mb=[0-9]+\\.[0-9] core=[0-9]+%")
set(expected
  "^level start +${fps}$"
  "^baseline --frame level start +${fps}$"
  "^rear view on +${fps}$"
  "^baseline --frame rear view +${fps}$"
  "^level start, capped at 60 +${fps}$"
  "^rear view on, capped at 60 +${fps}$"
  "^baseline level start, capped at 60 +${fps}$"
  "^level start / its baseline +ratio=[0-9]+\\.[0-9][0-9]$"
  "^rear view on / its baseline +ratio=[0-9]+\\.[0-9][0-9]$"
  "^stress run, capped at 60 +${fps}$"
  # Five frames, none of them the first (frame numbers count from 1).
  "^stress run, slowest frames +slowest_frames_ms=([2-9]|[1-9][0-9]+):[0-9]+\\.[0-9](,([2-9]|[1-9][0-9]+):[0-9]+\\.[0-9])(,([2-9]|[1-9][0-9]+):[0-9]+\\.[0-9])(,([2-9]|[1-9][0-9]+):[0-9]+\\.[0-9])(,([2-9]|[1-9][0-9]+):[0-9]+\\.[0-9])$")
list(LENGTH lines count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "measure-frames.sh printed ${count} lines, not ${wanted}:\n${out}")
endif()
math(EXPR last "${wanted} - 1")
foreach(i RANGE ${last})
  list(GET lines ${i} line)
  list(GET expected ${i} pattern)
  if(NOT line MATCHES "${pattern}")
    message(FATAL_ERROR "line ${i} of measure-frames.sh is not as expected:\n  ${line}\nwanted:\n  ${pattern}\nall:\n${out}")
  endif()
endforeach()
