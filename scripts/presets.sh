# Shell helpers for the scripts that build. Every build goes through a preset of
# CMakePresets.json, which holds all the build settings and gives each build a
# folder of its own, so that no script changes a build that another one uses; the
# scripts choose only the preset, the targets and the number of jobs.
#   ORVANE_JOBS   jobs of the compiler and of ctest (default: one per processor)

jobs=${ORVANE_JOBS:-$(nproc)}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || {
  echo "$(basename "$0"): ORVANE_JOBS must be a whole number of jobs, not '$jobs'" >&2
  exit 2
}

# configure_preset PRESET [ARGUMENT...]: configures the preset's build folder and
# prints its path; the arguments go to cmake. CMake's warnings and errors are shown;
# its progress report is not.
configure_preset() {
  local folder
  folder=$(cmake --preset "$1" "${@:2}" | sed -n 's/^-- Build files have been written to: //p') ||
    return 1
  [ -n "$folder" ] || {
    echo "$(basename "$0"): CMake named no build folder for the preset $1" >&2
    return 1
  }
  echo "$folder"
}

# build_preset PRESET [ARGUMENT...]: builds what the preset's build preset names
# (everything unless it names targets); the arguments go to cmake --build.
build_preset() { cmake --build --preset "$1" --parallel "$jobs" "${@:2}"; }

# test_preset PRESET [ARGUMENT...]: runs the tests that the test preset selects; the
# arguments go to ctest.
test_preset() { ctest --preset "$1" --parallel "$jobs" "${@:2}"; }
