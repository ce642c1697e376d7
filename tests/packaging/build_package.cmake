# cmake -DCPACK=... -DCONFIG=... -DGENERATORS=... -DDIR=... -P build_package.cmake: builds the
# packages afresh into DIR, so that the tests never find one left from an earlier run.
# GENERATORS are separated by commas, which survive a command line.
string(REPLACE "," ";" GENERATORS "${GENERATORS}")
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${CPACK}" -G "${GENERATORS}" --config "${CONFIG}" -B "${DIR}" COMMAND_ERROR_IS_FATAL ANY)
