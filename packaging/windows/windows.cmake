# The program and a short read-me, as a zip and as a per-user installer made with NSIS.
install(TARGETS quorian-downloader RUNTIME DESTINATION .)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/read-me.txt.in ${CMAKE_CURRENT_BINARY_DIR}/read-me.txt
  @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/read-me.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME quorian-downloader-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Quorian Downloader")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY QuorianDownloader)
set(CPACK_NSIS_PACKAGE_NAME "Quorian Downloader")
set(CPACK_NSIS_DISPLAY_NAME "Quorian Downloader")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/art/mainicon.ico)
# Our own installer script: it installs for the user alone, needing no administrator.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)
