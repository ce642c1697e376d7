# shellcheck shell=bash
# How the scripts build, sourced by them: JOBS caps the parallelism of the builds (the builds that
# tests make too) and of the tests; build configures a preset, in its own folder or the one given
# with the settings given, and builds it.
#
#   build PRESET [FOLDER [SETTING...]]
jobs=${JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
build() {
  local preset=$1 folder=${2:-build/$1}
  cmake --preset "$preset" -B "$folder" "${@:3}" >/dev/null
  cmake --build "$folder" -j "$jobs"
}
