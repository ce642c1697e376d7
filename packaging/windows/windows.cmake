# The program and a short read-me, as a zip and as a per-user installer made with NSIS.
install(TARGETS quorian-downloader RUNTIME DESTINATION .)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/read-me.txt.in ${CMAKE_CURRENT_BINARY_DIR}/read-me.txt
  @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/read-me.txt DESTINATION .)

set(CPACK_NSIS_PACKAGE_NAME "Quorian Downloader")
set(CPACK_NSIS_DISPLAY_NAME "Quorian Downloader")
# The program file's version information, from the same names and version as the installer's.
get_target_property(PROGRAM_NAME quorian-downloader OUTPUT_NAME)
set(PROGRAM_FILE ${PROGRAM_NAME}${CMAKE_EXECUTABLE_SUFFIX})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version.rc @ONLY)
target_sources(quorian-downloader PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version.rc)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME quorian-downloader-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Quorian Downloader")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY QuorianDownloader)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/art/mainicon.ico)
# The uninstall entry's links, which Settings and Add/Remove Programs show.
set(CPACK_NSIS_URL_INFO_ABOUT "${HOMEPAGE_URL}")
set(CPACK_NSIS_HELP_LINK "${HELP_URL}")
# Our own installer script: it installs for the user alone, needing no administrator.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)

# Signed when a certificate is given: the program as it is installed into the zip and the
# installer, and the installer and the uninstaller it writes as makensis makes them. The password
# is read from SIGN_PASSWORD each time a file is signed; the build keeps it nowhere.
set(SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file with the certificate and key that sign the Windows files")
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server that dates the signatures (optional)")
# The installer's script signs when CPACK_SIGN_PKCS12 is set.
set(CPACK_SIGN_PKCS12 "${SIGN_PKCS12}")
set(CPACK_SIGN_TIMESTAMP_URL "${SIGN_TIMESTAMP_URL}")
set(CPACK_SIGN_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/windows/sign)
if(SIGN_PKCS12)
  if(NOT EXISTS "${SIGN_PKCS12}")
    message(FATAL_ERROR "SIGN_PKCS12: no such file: ${SIGN_PKCS12}")
  endif()
  find_program(OSSLSIGNCODE osslsigncode REQUIRED)
  install(CODE "execute_process(COMMAND sh [[${CPACK_SIGN_SCRIPT}]] [[${SIGN_PKCS12}]] [[${SIGN_TIMESTAMP_URL}]]
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:quorian-downloader>\" COMMAND_ERROR_IS_FATAL ANY)")
endif()
