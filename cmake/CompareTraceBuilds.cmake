# Fails unless orvane-trace of every other build gives the bytes of this build's on
# every scenario: the golden ones and the fuzzing corpus's, but for the seeds of the
# reader's frames arguments, which run up to a million passes and write their
# pictures anywhere (the golden scenario's pictures stand for them). Each run starts
# in an empty folder; its exit status, what it printed and every file it wrote must
# be the same.
#   cmake -DREFERENCE=orvane-trace -DSOURCE_DIR=... -P CompareTraceBuilds.cmake
#   ORVANE_TRACE_BUILDS   the other builds as NAME=COMMAND, separated by semicolons;
#                         COMMAND runs that build's orvane-trace (under its emulator
#                         or Node). scripts/test-builds compare names them all.
cmake_minimum_required(VERSION 3.25)

set(builds "$ENV{ORVANE_TRACE_BUILDS}")
if(builds STREQUAL "")
  message(FATAL_ERROR "ORVANE_TRACE_BUILDS names no build to compare with; "
    "scripts/test-builds compare builds them and names them")
endif()

set(scratchRoot "${CMAKE_CURRENT_BINARY_DIR}/trace-builds")

# trace_outputs(COMMAND SCENARIO RESULT): the exit status of COMMAND (a list) on the
# scenario, and a hash of each file in its folder afterwards, its listing and its
# failure lines among them.
function(trace_outputs command scenario result)
  set(scratch "${scratchRoot}/run")
  file(REMOVE_RECURSE "${scratch}")
  file(MAKE_DIRECTORY "${scratch}")
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${scratch}" INPUT_FILE "${scenario}"
    OUTPUT_FILE "${scratch}/stdout.txt" ERROR_FILE "${scratch}/stderr.txt"
    RESULT_VARIABLE status)
  set(outputs "exit ${status}")
  file(GLOB_RECURSE files RELATIVE "${scratch}" "${scratch}/*")
  list(SORT files)
  foreach(name IN LISTS files)
    file(SHA256 "${scratch}/${name}" hash)
    string(APPEND outputs "\n${hash}  ${name}")
  endforeach()
  file(REMOVE_RECURSE "${scratch}")
  set(${result} "${outputs}" PARENT_SCOPE)
endfunction()

file(GLOB scenarios "${SOURCE_DIR}/tests/tools/golden/*.txt" "${SOURCE_DIR}/fuzz/corpus/*.txt")
set(compared 0)
set(differing "")
foreach(scenario IN LISTS scenarios)
  file(STRINGS "${scenario}" framesLines REGEX "^frames ")
  if(framesLines)
    continue()
  endif()
  trace_outputs("${REFERENCE}" "${scenario}" expected)
  foreach(build IN LISTS builds)
    string(REGEX MATCH "^([^=]+)=(.+)$" named "${build}")
    if(NOT named)
      message(FATAL_ERROR "'${build}' in ORVANE_TRACE_BUILDS is not NAME=COMMAND")
    endif()
    set(name "${CMAKE_MATCH_1}")
    separate_arguments(command UNIX_COMMAND "${CMAKE_MATCH_2}")
    trace_outputs("${command}" "${scenario}" outputs)
    if(NOT outputs STREQUAL expected)
      list(APPEND differing "${scenario} in the ${name} build")
      message(STATUS "${scenario}: the ${name} build gives\n${outputs}\nwhere this one gives\n"
        "${expected}")
    endif()
  endforeach()
  math(EXPR compared "${compared} + 1")
endforeach()
if(compared EQUAL 0)
  message(FATAL_ERROR "no scenario to compare under ${SOURCE_DIR}")
endif()
if(differing)
  list(JOIN differing "\n  " listed)
  message(FATAL_ERROR "other bytes than this build's:\n  ${listed}")
endif()
message(STATUS "every build gives the same bytes for each of ${compared} scenarios")
