# Every real is computed in the x87 extended format and narrowed only where the
# program stores it, so the compiler may neither fuse nor reassociate anything.
# Excess precision only concerns float and double, which the simulation does not
# compute in; GCC accepts the flag for C++ from version 13 on.
include(CheckCXXCompilerFlag)
add_library(orvane_fp_flags INTERFACE)
target_compile_options(orvane_fp_flags INTERFACE -ffp-contract=off -fno-fast-math)
check_cxx_compiler_flag(-fexcess-precision=standard ORVANE_HAS_EXCESS_PRECISION_FLAG)
if(ORVANE_HAS_EXCESS_PRECISION_FLAG)
  target_compile_options(orvane_fp_flags INTERFACE -fexcess-precision=standard)
endif()
