# cmake -DCPACK=... -DCONFIG=... -DGENERATORS=... -DDIR=... -P build_package.cmake: builds the
# packages afresh into DIR, so that the tests never find one left from an earlier run.
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${CPACK}" -G "${GENERATORS}" --config "${CONFIG}" -B "${DIR}" COMMAND_ERROR_IS_FATAL ANY)
