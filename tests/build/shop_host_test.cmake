# cmake -DHOST=... -P shop_host_test.cmake: fails exactly when the build would refuse HOST.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ShopHost.cmake)
check_shop_host("${HOST}")
