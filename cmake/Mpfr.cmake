# GNU MPFR, with the GMP it is built on: the source's sine is evaluated in its
# arithmetic, and the tests take it as their reference. Found as plain files so that
# a cross build finds the target's copies through its library architecture.
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)
if(NOT MPFR_INCLUDE_DIR OR NOT MPFR_LIBRARY OR NOT GMP_LIBRARY)
  message(FATAL_ERROR "GNU MPFR and GMP are needed (Debian: libmpfr-dev, libgmp-dev)")
endif()
add_library(Mpfr::Mpfr UNKNOWN IMPORTED)
set_target_properties(Mpfr::Mpfr PROPERTIES
  IMPORTED_LOCATION "${MPFR_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "${GMP_LIBRARY}")
