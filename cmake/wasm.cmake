# The web build: WebAssembly through Debian's Emscripten, which works offline with
# its own clang and prebuilt system libraries. Its long double is binary128, so the
# build takes the software extended arithmetic. The step's 128-bit form runs in
# wasm's SIMD lanes, its SSE2 comparisons through Emscripten's SSE2 header.
#
# GMP, MPFR, zlib and libpng come from ORVANE_WASM_PREFIX, where scripts/web builds
# them from Debian's sources; by default the copy it built last.
set(ORVANE_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where Emscripten is installed")
include(${ORVANE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(ORVANE_WASM_PREFIX "$ENV{HOME}/.cache/orvane-wasm/current"
  CACHE PATH "GMP, MPFR, zlib and libpng built for wasm (scripts/web --deps)")
# The checks that configuring compiles read this file again and need the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANE_WASM_PREFIX)
if(NOT EXISTS "${ORVANE_WASM_PREFIX}/include/mpfr.h")
  message(FATAL_ERROR "No wasm libraries in ${ORVANE_WASM_PREFIX}: run scripts/web --deps, "
    "or give their folder as -DORVANE_WASM_PREFIX=")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${ORVANE_WASM_PREFIX}")

# Without -fexceptions an exception ends the program, and the overflow that the
# window reports would end the page. Emscripten's C++ library comes without
# std::bit_cast and std::make_unique_for_overwrite; the compat header adds them.
set(CMAKE_CXX_FLAGS_INIT
  "-fexceptions -msimd128 -msse2 -include ${CMAKE_CURRENT_LIST_DIR}/wasm/libcxx_compat.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")

# A build folder configured before against another folder of libraries looks for
# them again, rather than keep the paths it found there.
if(DEFINED CACHE{ORVANE_WASM_PREFIX_SEARCHED}
   AND NOT "$CACHE{ORVANE_WASM_PREFIX_SEARCHED}" STREQUAL "${ORVANE_WASM_PREFIX}")
  foreach(found MPFR_INCLUDE_DIR MPFR_LIBRARY GMP_LIBRARY PNG_PNG_INCLUDE_DIR PNG_LIBRARY_RELEASE
          ZLIB_INCLUDE_DIR ZLIB_LIBRARY_RELEASE)
    unset(${found} CACHE)
  endforeach()
endif()
set(ORVANE_WASM_PREFIX_SEARCHED "${ORVANE_WASM_PREFIX}" CACHE INTERNAL "")
