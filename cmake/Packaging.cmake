# Installing the program and its Debian package.
#
# `cmake --install build --prefix P` (make install PREFIX=P) lays out:
#   P/lib/korvane/            the program folder as the build makes it: the
#                             window program `satellite`, `korvane`, Device/,
#                             the pictures, help/, translations/, cities.txt
#   P/bin/korvane             a link to the program folder's korvane
#   P/share/applications/     the desktop entry, which starts the window
#   P/share/icons/hicolor/    the icon, scalable and at the usual sizes
#   P/share/metainfo/         the AppStream description with the screenshots
#   P/share/man/man1/         the manual page of korvane
#   P/share/doc/korvane/      where the data comes from, and its licences
# `cpack` (make package) builds the same as a .deb whose dependencies are
# found by dpkg-shlibdeps, plus those loaded at run time.
#
# An installed program folder is not the user's to write: the program keeps
# the user's files in $XDG_DATA_HOME/korvane (common/user_files.h).

set(KORVANE_PROGRAM_DIR lib/korvane)

install(TARGETS satellite korvane RUNTIME DESTINATION ${KORVANE_PROGRAM_DIR})
install(DIRECTORY ${KORVANE_DEVICE_DIR} DESTINATION ${KORVANE_PROGRAM_DIR} USE_SOURCE_PERMISSIONS
  PATTERN "Filter_*.dat" EXCLUDE)
install(FILES
  ${KORVANE_BIN_DIR}/compas.bmp ${KORVANE_BIN_DIR}/tarelplus.bmp ${KORVANE_BIN_DIR}/tarelminus.bmp
  ${KORVANE_BIN_DIR}/ugolplus.bmp ${KORVANE_BIN_DIR}/ugolminus.bmp ${KORVANE_BIN_DIR}/blank.bmp
  ${KORVANE_BIN_DIR}/tarelbig.bmp ${KORVANE_BIN_DIR}/cities.txt
  DESTINATION ${KORVANE_PROGRAM_DIR})
install(DIRECTORY ${KORVANE_BIN_DIR}/help ${KORVANE_BIN_DIR}/translations DESTINATION ${KORVANE_PROGRAM_DIR})

# The link and the files that name the program folder are made at install
# time, so that they name the prefix the install is given.
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/bin\")
  file(CREATE_LINK ../${KORVANE_PROGRAM_DIR}/korvane \"\${root}/bin/korvane\" SYMBOLIC)
  set(KORVANE_PROGRAM_DIR \"\${CMAKE_INSTALL_PREFIX}/${KORVANE_PROGRAM_DIR}\")
  set(KORVANE_APP_ID \"${KORVANE_APP_ID}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/korvane.desktop.in\"
    \"\${root}/share/applications/${KORVANE_APP_ID}.desktop\" @ONLY)
")
set(KORVANE_HOMEPAGE "https://www.example.org/korvane/")
configure_file(packaging/korvane.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${KORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KORVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES packaging/korvane.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${KORVANE_APP_ID}.svg)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/korvane.1.gz
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/korvane.1 > ${CMAKE_BINARY_DIR}/packaging/korvane.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/korvane.1
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/korvane.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/korvane.1.gz DESTINATION share/man/man1)
install(FILES packaging/copyright DESTINATION share/doc/korvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VelmoraTV")
set(CPACK_PACKAGE_CONTACT "Korvane <korvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "satellite dish installer's assistant: look angles, sun alignment, signal meter")
set(CPACK_PACKAGE_DESCRIPTION
  "For an observer site Korvane computes the azimuth, elevation and converter rotation of
180 geostationary positions, helps to set a dish by the sun, sizes offset and multi-feed
dishes, and with a DVB-S card is a signal meter and transponder scanner. The package holds
the window program and the command-line program korvane.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KORVANE_HOMEPAGE})
# The libraries the programs link are found by dpkg-shlibdeps; the stand-in
# card libraries in Device/ are the package's own. Qt's platform plug-ins,
# the fonts the prints are painted with and the tz database are loaded at run
# time and declared here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps runs in the package's staging root: the folder is relative
# to it, wherever cpack is told to build (-B).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${KORVANE_PROGRAM_DIR}/Device)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, tzdata")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dtv-scan-tables")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gpsd")
include(CPack)
