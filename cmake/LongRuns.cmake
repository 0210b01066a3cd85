# Runs a build's long runs (its test preset PRESET, label slow) within a budget of
# BUDGET seconds for all of them together, counted from their start: a long run
# still going when it is spent fails as timed out. A budget of 0 runs none; without
# PRESET the budget is only checked. Run from the source folder, where the presets are.
#   cmake -DBUDGET=1500 [-DPRESET=default-slow -DJOBS=4] -P cmake/LongRuns.cmake
cmake_minimum_required(VERSION 3.25)

# ctest takes the end of the budget as a time of day, which names the next such
# time: the budget must end within a day.
if(NOT BUDGET MATCHES "^[0-9][0-9]?[0-9]?[0-9]?[0-9]?$" OR BUDGET GREATER_EQUAL 86400)
  message(FATAL_ERROR "the budget of the long runs (ORVANE_SLOW_BUDGET) must be a whole number of seconds below a "
    "day, not '${BUDGET}'")
endif()
if(NOT DEFINED PRESET OR BUDGET EQUAL 0)
  return()
endif()
if(NOT JOBS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "JOBS must be a whole number of jobs, not '${JOBS}'")
endif()

# The time of day BUDGET seconds from now, in local time as ctest reads it: a
# timestamp is taken at SOURCE_DATE_EPOCH when that is set.
unset(ENV{SOURCE_DATE_EPOCH})
string(TIMESTAMP now "%s")
math(EXPR end "${now} + ${BUDGET}")
set(ENV{SOURCE_DATE_EPOCH} "${end}")
string(TIMESTAMP stopTime "%H:%M:%S")
unset(ENV{SOURCE_DATE_EPOCH})

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --preset ${PRESET} --parallel ${JOBS}
  --stop-time ${stopTime} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the long runs of ${PRESET} failed or ran out of their ${BUDGET} s")
endif()
