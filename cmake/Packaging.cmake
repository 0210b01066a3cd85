# The Debian package, made by `cpack -G DEB` from the install rules. Its library
# dependencies come from dpkg-shlibdeps. The X11 platform plugin that Qt loads at
# run time ships in libqt6gui6, which the program links and so already depends on;
# the Wayland one ships apart and is only recommended, as X11 alone suffices.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive simulation of a damped 2-D wave field")
# The description's lines are broken here, as CPack keeps them as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orvane simulates a damped two-dimensional pressure wave on a grid of 101 by"
  "51 cells and draws it live in one window: magenta where the pressure is"
  "positive, teal where it is negative, a dark purple at zero. A monopole or"
  "dipole source drives the field beside an optional tube; the window's"
  "controls set the frequency, the tube width and a profile line along the"
  "source row."
  ""
  "orvane-trace runs the same simulation without a window, from a scenario on"
  "standard input, and writes its state and its pictures.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
