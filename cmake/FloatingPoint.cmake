# Every real is computed in the 80-bit extended format and narrowed only where the
# program stores it. Most of those results are decided first in double: the time
# step takes each product, quotient and sum as a double twin, and the source's sine
# as a pair of doubles, each with a bound on its error; only what a bound leaves
# undecided is computed again in extended precision. Those bounds hold only when
# every double operation is rounded once, to double, as written: the compiler may
# neither fuse nor reassociate anything, and a compiler that keeps doubles wider
# than double between operations (FLT_EVAL_METHOD other than 0, as 32-bit x86 code
# on the x87 unit does) is refused here, as the bytes would change unseen.
include(CheckCXXSourceCompiles)
add_library(orvane_fp_flags INTERFACE)
target_compile_options(orvane_fp_flags INTERFACE -ffp-contract=off -fno-fast-math)
check_cxx_source_compiles([[
#include <cfloat>
static_assert(FLT_EVAL_METHOD == 0);
int main() {}
]] ORVANE_DOUBLE_ROUNDS_TO_DOUBLE)
if(NOT ORVANE_DOUBLE_ROUNDS_TO_DOUBLE)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} keeps doubles in excess precision "
    "(FLT_EVAL_METHOD is not 0); the time step and the sine need every double "
    "operation rounded to double, as SSE2 on x86-64 and every AArch64 round them")
endif()

# The backend of core/extended.h: the x87 long double where the processor has it,
# the software extended type everywhere else or when ORVANE_SOFT_EXTENDED asks for
# it. Both give the same bits; the x87 one is the faster.
option(ORVANE_SOFT_EXTENDED "Compute reals in the software extended format even on x86" OFF)
set(ORVANE_X86 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  set(ORVANE_X86 ON)
endif()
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
