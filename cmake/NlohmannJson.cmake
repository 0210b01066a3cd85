# nlohmann/json (Debian: nlohmann-json3-dev), header-only, for the web build, as the
# target orvane_nlohmann_json. Its headers live in the host's /usr/include among the
# host's C and C++ headers, which must never come before Emscripten's own, and its
# CMake package names that whole folder; so configuring links only the library's
# own folder into the build folder and hands that to the compiler as a system folder.
find_path(ORVANE_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "The folder that holds nlohmann/json.hpp")
if(NOT EXISTS "${ORVANE_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann/json.hpp")
  message(FATAL_ERROR "Found no nlohmann/json.hpp (ORVANE_NLOHMANN_JSON_INCLUDE_DIR is "
    "${ORVANE_NLOHMANN_JSON_INCLUDE_DIR}): install nlohmann-json3-dev (scripts/web does), "
    "or give the folder that holds nlohmann/ as -DORVANE_NLOHMANN_JSON_INCLUDE_DIR=")
endif()

set(nlohmann_json_headers ${CMAKE_BINARY_DIR}/nlohmann-json-include)
file(MAKE_DIRECTORY ${nlohmann_json_headers})
file(CREATE_LINK ${ORVANE_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${nlohmann_json_headers}/nlohmann
  SYMBOLIC)
add_library(orvane_nlohmann_json INTERFACE)
target_include_directories(orvane_nlohmann_json SYSTEM INTERFACE ${nlohmann_json_headers})
