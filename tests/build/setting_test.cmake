# cmake -DCHECK=check_... -DVALUE=... -P setting_test.cmake: fails exactly when the build would
# refuse VALUE for the setting that CHECK checks.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ShopHost.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/AppId.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/WebAddress.cmake)
cmake_language(CALL ${CHECK} "${VALUE}")
