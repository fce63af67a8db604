# Runs parking with inputs it must refuse (or remark on) and fails unless each run exits
# with the expected status and says so in the expected line on standard error, with no
# raw control bytes. Called with -DPARKING=<exe> -DWORK=<folder>.
file(MAKE_DIRECTORY "${WORK}")
string(ASCII 27 escape)
string(ASCII 7 bell)
set(controls "")
foreach(code RANGE 1 31)
  if(NOT code EQUAL 10)
    string(ASCII ${code} byte)
    list(APPEND controls "${byte}")
  endif()
endforeach()
string(ASCII 127 delete)
list(APPEND controls "${delete}")

# expect(<status> <exact|contains> <line> <argument>...)
function(expect status how line)
  execute_process(COMMAND "${PARKING}" ${ARGN} --save-dir "${WORK}/save" OUTPUT_QUIET ERROR_VARIABLE said
                  RESULT_VARIABLE result TIMEOUT 60)
  string(REPLACE "${escape}" "<ESC>" shown "${said}")
  if(NOT result STREQUAL "${status}")
    message(FATAL_ERROR "parking ${ARGN}: exit ${result}, not ${status}\n${shown}")
  endif()
  foreach(byte IN LISTS controls)
    string(FIND "${said}" "${byte}" raw)
    if(NOT raw EQUAL -1)
      message(FATAL_ERROR "parking ${ARGN}: raw control bytes on the console:\n${shown}")
    endif()
  endforeach()
  if(how STREQUAL "exact" AND NOT said STREQUAL "parking: ${line}\n")
    message(FATAL_ERROR "parking ${ARGN}: said\n${shown}\nnot just\nparking: ${line}")
  endif()
  string(FIND "${said}" "parking: ${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "parking ${ARGN}: said\n${shown}\nwithout\nparking: ${line}")
  endif()
endfunction()

expect(2 exact "--scene needs a build index from 0 to 3, not '7'" --scene 7)
expect(2 exact "--frames needs a number of frames from 1 to 1000000, not '0'" --headless --frames 0)
expect(2 exact "unknown option '\\x1b]0;x\\x07' (see parking --help)" "${escape}]0;x${bell}")
expect(2 exact "the recording /dev/zero is larger than 64 MiB; no recording is that long" --replay /dev/zero)

# Sessions from the boot scene: a press no finger could make fails the replay; a bad line is refused.
file(WRITE "${WORK}/refused.jsonl" "{\"session\":1}\n{\"frame\":3,\"press\":\"PlayButton\"}\n{\"frame\":10,\"end\":true}\n")
expect(1 contains "replay frame 3: press on PlayButton: not shown" --headless --replay "${WORK}/refused.jsonl")
file(WRITE "${WORK}/finger.jsonl" "{\"session\":1}\n{\"frame\":3,\"event\":\"touch_cancel\",\"finger\":12}\n")
expect(2 exact "recording ${WORK}/finger.jsonl line 2: 'finger' must be a whole number from 0 to 9"
       --headless --replay "${WORK}/finger.jsonl")
expect(2 exact "recording ${WORK}/refused.jsonl is a session from the boot scene; it replays headless only (--headless --replay)"
       --replay "${WORK}/refused.jsonl" --screenshot "${WORK}/never.png")
# The level plays before the recording is written, with its ad lines in the log.
expect(1 contains "cannot write the recording /dev/full: No space left on device"
       --headless --level 0 --frames 30 --record /dev/full)
expect(0 contains "level index 999 is past the last of the 150 levels; as for a player who has played them all, one of the later levels is drawn at random"
       --headless --level 999 --frames 5)
