# Scripted runs (a level drawn off screen, frames headless) play on a fresh in-memory save:
# fails if they leave a save in the player's data folder. Called with -DPARKING=<exe> -DWORK=<folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{HOME} "${WORK}")
set(ENV{XDG_DATA_HOME} "${WORK}/data")
set(ENV{SDL_VIDEODRIVER} offscreen)
set(folder "${WORK}/data/com.quellstone.carparking")
# Under the sanitizers Mesa's software driver leaks what it never frees; the drawn run
# skips only the leak check (a no-op in other builds).
set(drawn "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;${PARKING};--level;0;--screenshot;${WORK}/shot.png;--frames;10")
foreach(run "${drawn}" "${PARKING};--headless;--frames;10" "${PARKING};--headless;--level;0;--frames;10")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${run} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run} failed (${status})")
  endif()
  if(EXISTS "${folder}")
    file(GLOB left "${folder}/*")
    message(FATAL_ERROR "${run} wrote into the player's data folder: ${left}")
  endif()
endforeach()
