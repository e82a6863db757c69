# Where `cmake --install` puts the programs for a Linux desktop, and the
# Debian package `cpack -G DEB` builds from that.
include(GNUInstallDirs)

install(TARGETS taxcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/cli/taxcalc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TAX_BUILD_GUI)
  install(TARGETS Tax_Project RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${TAX_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${TAX_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/app/icons/MAINICON-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TAX_APP_ID}.png)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME chenglan-tax-calculator)
set(CPACK_PACKAGE_VENDOR Chenglan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monthly personal income tax calculator, window and command line")
set(CPACK_PACKAGE_DESCRIPTION
    "Works out the monthly personal income tax on a salary by a nine-bracket\n\
progressive schedule in 80-bit extended precision. Tax_Project is the desktop\n\
window; taxcalc gives scripts and payroll runs the same results.")
set(CPACK_PACKAGE_CONTACT "Chenglan developers <developers@chenglan.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Library dependencies come from dpkg-shlibdeps; the fonts the window's
# typefaces map to are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-arphic-uming")
include(CPack)
