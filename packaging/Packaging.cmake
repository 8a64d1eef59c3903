# The installable package: `cpack -G DEB` in a build made with
# CORVEX_INSTALLED=ON (the "package" preset) makes corvex_VERSION_ARCH.deb.
# Only that build installs: the others work beside the program and would
# not run from the installed folders.
if(NOT CORVEX_INSTALLED)
  return()
endif()

install(TARGETS corvex corvex-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The bundled data, in one folder, which the programs copy into their user's
# folder on its first start; the data's licences and sources beside it.
set(corvex_data_folder ${CMAKE_INSTALL_DATADIR}/corvex)
install(FILES
  ${PROJECT_SOURCE_DIR}/data/REGION2.dat
  ${PROJECT_SOURCE_DIR}/data/STATES.dat
  ${PROJECT_SOURCE_DIR}/data/Corvo.lst
  ${PROJECT_SOURCE_DIR}/data/StationsCall.DAT
  ${PROJECT_SOURCE_DIR}/data/README-data.md
  ${PROJECT_SOURCE_DIR}/data/LICENSE-LGPL-3.0.txt
  ${PROJECT_SOURCE_DIR}/data/LICENSE-CC-BY-4.0.txt
  DESTINATION ${corvex_data_folder})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/stations/ DESTINATION ${corvex_data_folder})

install(FILES ${PROJECT_SOURCE_DIR}/data/corvex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvex)

set(CPACK_PACKAGE_NAME corvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maps the medium-wave stations of a channel around your home")
set(CPACK_PACKAGE_DESCRIPTION
    "For a chosen frequency of the AM broadcast band, Corvex draws a map centred on the listener's home with \
every station of the channel drawn as its horizontal radiation pattern. corvex-cli draws and computes the same \
without a display.")
set(CPACK_PACKAGE_CONTACT "Corvex maintainers <maintainers@users.noreply.c-seed-014a727a.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# The libraries the programs link, from dpkg-shlibdeps; the fonts the map and
# the printed pages are drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
include(CPack)
