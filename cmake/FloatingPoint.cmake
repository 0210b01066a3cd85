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

# The backend of core/extended.h: the x87 long double where the processor has it,
# the software extended type everywhere else or when ORVANE_SOFT_EXTENDED asks for
# it. Both give the same bits; the x87 one is the faster.
option(ORVANE_SOFT_EXTENDED "Compute reals in the software extended format even on x86" OFF)
set(ORVANE_X86 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  set(ORVANE_X86 ON)
endif()
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
int main() {}
]] ORVANE_HAS_X87_LONG_DOUBLE)
if(ORVANE_SOFT_EXTENDED OR NOT ORVANE_X86 OR NOT ORVANE_HAS_X87_LONG_DOUBLE)
  set(ORVANE_EXTENDED_BACKEND soft)
  target_compile_definitions(orvane_fp_flags INTERFACE ORVANE_SOFT_EXTENDED=1)
else()
  set(ORVANE_EXTENDED_BACKEND x87)
  target_compile_definitions(orvane_fp_flags INTERFACE ORVANE_SOFT_EXTENDED=0)
endif()
message(STATUS "Extended arithmetic: ${ORVANE_EXTENDED_BACKEND}")
