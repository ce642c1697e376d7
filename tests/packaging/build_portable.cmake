# cmake -DPYTHON=... -DMAKER=... -DBUILD=... -DDIR=... -P build_portable.cmake: makes the portable
# download of the build afresh into DIR, so that the tests never find one left from an earlier run.
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${PYTHON}" "${MAKER}" "${BUILD}" "${DIR}" COMMAND_ERROR_IS_FATAL ANY)
