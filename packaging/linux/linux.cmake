# The program, its desktop entry, icons, metainfo, manual page and copyright, in the places a
# Linux desktop looks for them; CPack makes a .deb of the same.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(here ${CMAKE_CURRENT_SOURCE_DIR}/linux)
set(made ${CMAKE_CURRENT_BINARY_DIR})

install(TARGETS quorian-downloader)

configure_file(${here}/app.desktop.in ${made}/${APP_ID}.desktop @ONLY)
install(FILES ${made}/${APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${here}/app.metainfo.xml.in ${made}/${APP_ID}.metainfo.xml @ONLY)
install(FILES ${made}/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/art/mainicon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${APP_ID}.png)
endforeach()

# The manual page and the changelog are installed compressed, as Debian keeps them, and
# reproducibly: no name or time in the gzip header.
find_program(GZIP gzip REQUIRED)
function(install_compressed template name destination)
  configure_file(${template} ${made}/${name} @ONLY)
  add_custom_command(OUTPUT ${made}/${name}.gz
    COMMAND ${GZIP} -9nfk ${made}/${name} DEPENDS ${made}/${name} VERBATIM)
  add_custom_target(compress-${name} ALL DEPENDS ${made}/${name}.gz)
  install(FILES ${made}/${name}.gz DESTINATION ${destination})
endfunction()
set(docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorian-downloader)
install_compressed(${here}/quorian-downloader.1.in quorian-downloader.1 ${CMAKE_INSTALL_MANDIR}/man1)
install_compressed(${here}/changelog.in changelog ${docs})
install(FILES ${here}/copyright DESTINATION ${docs})

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# cpack would otherwise write the build machine's, whatever the program is built for.
debian_architecture(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The key field's font (fonts-liberation2 on Debian 12; on 13 that is an empty transition and
# the fonts are in fonts-liberation); a sans face for the toolkit's own text (the field's menu),
# which on a minimal system would otherwise be Liberation Mono; the hand-off of the page address
# to the default browser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation, fonts-dejavu-core, xdg-utils")
# Without it Qt falls back to XWayland on Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION
  "Shows one small window with a key field and a button. Paste or type the
registration key of your copy of Tarnovi Quorian and press Enter or click the
button: the default web browser opens the maker's registration-and-download
page with the key in its address.")

# What portable/portable.py needs to know of this build to make its download that runs unpacked,
# a folder named for the program, version and architecture (x86_64, aarch64) as such downloads are.
string(REGEX REPLACE "-.*" "" portable_arch "${CMAKE_LIBRARY_ARCHITECTURE}")
set(portable_folder ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${portable_arch})
set_property(GLOBAL PROPERTY PORTABLE_ARCHIVE ${portable_folder}.tar.xz)
file(WRITE ${made}/portable.json "{\"folder\": \"${portable_folder}\", \"version\": \"${PROJECT_VERSION}\", \
\"app_id\": \"${APP_ID}\", \"triplet\": \"${CMAKE_LIBRARY_ARCHITECTURE}\", \"arch\": \"${portable_arch}\", \
\"source_date_epoch\": \"${SOURCE_DATE_EPOCH}\"}\n")
