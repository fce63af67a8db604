# Reads every #include of the game's sources and fails, naming file, line and rule, when a
# folder reaches past its layer:
#   core/         the standard library and core/ alone
#   platform/     core/ and platform/, never a game header
#   Bullet        only under platform/physics/
#   SDL, GL, OpenAL, SQLite   only in their backends
#   platform/testing/   tests and benchmarks only, never the game
# Tests and benchmarks are left out: they build their inputs and yardsticks with the
# libraries themselves.
# Usage: cmake -DSOURCE_DIR=<tree> -P Layering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Layering.cmake needs -DSOURCE_DIR=<source tree>")
endif()

set(game_folders app progression vehicle level cameras shell ads testscenes tools soak)

# The standard library's headers (C++20 and the C headers it carries).
set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected
  filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional
  ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
  sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version)

# Each library: a pattern for its headers and the folders (or file name starts) allowed to use it.
set(library_names Bullet SDL GL OpenAL SQLite)
set(Bullet_headers "^(bt[A-Z][A-Za-z0-9_]*\\.h|BulletCollision/|BulletDynamics/|LinearMath/|bullet/)")
set(Bullet_homes platform/physics/)
set(SDL_headers "^(SDL[A-Za-z0-9_]*\\.h|SDL2/)")
set(SDL_homes platform/window/ platform/input/Sdl platform/render/gl/)
set(GL_headers "^(GL/|GLES[0-9]*/|EGL/|KHR/)")
set(GL_homes platform/render/gl/ platform/window/)
set(OpenAL_headers "^(AL/|al\\.h$|alc\\.h$)")
set(OpenAL_homes platform/audio/OpenAl)
set(SQLite_headers "^sqlite3(ext)?\\.h$")
set(SQLite_homes platform/store/Sqlite)

set(folders core platform ${game_folders})
set(sources)
foreach(folder ${folders})
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.inl)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

function(starts_with_any result text)
  foreach(start ${ARGN})
    string(FIND "${text}" "${start}" at)
    if(at EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

set(faults 0)
set(checked 0)
foreach(source ${sources})
  # One list entry per line; ';' and brackets would split or join entries, so they go first.
  file(READ ${SOURCE_DIR}/${source} text)
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(opening "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(quoted FALSE)
    if(opening STREQUAL "\"")
      set(quoted TRUE)
    endif()
    math(EXPR checked "${checked} + 1")
    set(fault "")

    if(source MATCHES "^core/")
      if(quoted AND NOT header MATCHES "^core/")
        set(fault "core/ includes only core/ and the standard library")
      elseif(NOT quoted AND NOT header IN_LIST standard_headers)
        set(fault "core/ uses the standard library alone")
      endif()
    elseif(source MATCHES "^platform/")
      if(quoted AND NOT header MATCHES "^(core|platform)/")
        set(fault "platform/ includes no game header, only core/ and platform/")
      endif()
    elseif(quoted AND header MATCHES "^platform/testing/")
      set(fault "the game does not use platform/testing/ (tests and benchmarks only)")
    endif()

    if(NOT quoted AND fault STREQUAL "")
      foreach(library ${library_names})
        if(header MATCHES "${${library}_headers}")
          starts_with_any(home "${source}" ${${library}_homes})
          if(NOT home)
            string(REPLACE ";" ", " homes "${${library}_homes}")
            set(fault "${library} belongs in ${homes}")
          endif()
        endif()
      endforeach()
    endif()

    if(NOT fault STREQUAL "")
      set(closing ">")
      if(quoted)
        set(closing "\"")
      endif()
      message("${source}:${number}: #include ${opening}${header}${closing}: ${fault}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources files)
if(faults GREATER 0)
  message(FATAL_ERROR "layering: ${faults} includes reach past their layer")
endif()
message("layering: ${checked} includes in ${files} files, all in their layers")
