# The files of the wider vector forms, each built for its extension alone, so that
# the rest of the build still runs on any x86-64; the program picks a form at run time
# once it has asked the processor (lanes/code_path.h).
#   orvane_vector_form(<library> <width> <source>...)
# builds the sources as the object library <library>_<width> with the width's flags
# and adds its objects to <library>. Widths: avx2, avx512.
set(ORVANE_VECTOR_FLAGS_avx2 -mavx2)
set(ORVANE_VECTOR_FLAGS_avx512 -mavx512f -mavx512dq -mavx512bw -mavx512vl)
get_filename_component(ORVANE_VECTOR_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(orvane_vector_form library width)
  if(NOT DEFINED ORVANE_VECTOR_FLAGS_${width})
    message(FATAL_ERROR "orvane_vector_form: no vector width ${width}")
  endif()
  add_library(${library}_${width} OBJECT ${ARGN})
  target_compile_options(${library}_${width} PRIVATE ${ORVANE_VECTOR_FLAGS_${width}})
  target_include_directories(${library}_${width} PRIVATE ${ORVANE_VECTOR_ROOT})
  target_link_libraries(${library}_${width} PRIVATE orvane_fp_flags orvane_warnings)
  target_sources(${library} PRIVATE $<TARGET_OBJECTS:${library}_${width}>)
endfunction()
