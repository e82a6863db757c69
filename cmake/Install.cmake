# Where `cmake --install` puts the programs for a Linux desktop, and the
# Debian package `cpack -G DEB` builds from that.
include(GNUInstallDirs)
# Three Debian packages are made from the components: the programs, the
# library (libtaxlaw2) and what programs built with it need (libtaxlaw-dev).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

set(TAX_PACKAGE_NAME chenglan-tax-calculator)
set(TAX_LIBRARY_PACKAGE libtaxlaw${PROJECT_VERSION_MAJOR})
set(TAX_MAINTAINER "Chenglan Studio <developers@chenglan.invalid>")
set(generated ${CMAKE_BINARY_DIR}/generated)

# --- The release history -----------------------------------------------------
# CHANGELOG.md is the one record of what each version brought. Its first
# heading must name the project version; the metainfo's releases and the
# Debian changelog are made from it.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_lines ENCODING UTF-8)
set(releases "")
set(debian_changelog "")
set(current_version "")
function(tax_close_release)
  if(current_version)
    execute_process(COMMAND date -R -u -d "${current_date} ${current_time} UTC"
                    OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND debian_changelog
      "${TAX_PACKAGE_NAME} (${current_version}) unstable; urgency=medium\n\n${current_items}\n"
      " -- ${TAX_MAINTAINER}  ${when}\n\n")
    set(debian_changelog "${debian_changelog}" PARENT_SCOPE)
  endif()
endfunction()
foreach(line IN LISTS changelog_lines)
  # "## 1.1.0 — 2026-12-16", with the time in UTC after the date when two
  # releases share a day ("## 1.0.0 — 2026-12-16 04:48").
  if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) — ([0-9]+-[0-9]+-[0-9]+)( [0-9]+:[0-9]+)?$")
    tax_close_release()
    set(current_version ${CMAKE_MATCH_1})
    set(current_date ${CMAKE_MATCH_2})
    set(current_time "12:00")
    if(CMAKE_MATCH_3)
      string(STRIP "${CMAKE_MATCH_3}" current_time)
    endif()
    set(current_items "")
    string(APPEND releases "    <release version=\"${current_version}\" date=\"${current_date}\"/>\n")
    if(NOT TAX_RELEASE_DATE)
      set(TAX_RELEASE_DATE ${current_date})
      set(newest_version ${current_version})
    endif()
  elseif(current_version AND line MATCHES "^- (.*)$")
    string(APPEND current_items "  * ${CMAKE_MATCH_1}\n")
  elseif(current_version AND line MATCHES "^  (.*)$")
    string(APPEND current_items "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
tax_close_release()
if(NOT newest_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${newest_version}, the project version ${PROJECT_VERSION}")
endif()
string(STRIP "${releases}" releases)
set(TAX_METAINFO_RELEASES "    ${releases}")
file(WRITE ${generated}/changelog "${debian_changelog}")

configure_file(${PROJECT_SOURCE_DIR}/packaging/desktop-entry.desktop.in ${generated}/${TAX_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in ${generated}/${TAX_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/taxyear.desktop.in ${generated}/${TAX_YEAR_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/taxyear.metainfo.xml.in ${generated}/${TAX_YEAR_APP_ID}.metainfo.xml @ONLY)

# --- Compressed manual pages and changelog -----------------------------------
# gzip -9n: the best compression, and no name or time stamp in the header, so
# the same sources give the same package bytes.
find_program(GZIP gzip REQUIRED)
set(compressed "")
function(tax_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(compressed ${compressed} ${output} PARENT_SCOPE)
endfunction()
configure_file(${PROJECT_SOURCE_DIR}/cli/taxcalc.1.in ${generated}/taxcalc.1 @ONLY)
tax_gzip(${generated}/taxcalc.1 ${generated}/taxcalc.1.gz)
tax_gzip(${generated}/changelog ${generated}/changelog.gz)
if(TAX_BUILD_GUI)
  configure_file(${PROJECT_SOURCE_DIR}/app/Tax_Project.1.in ${generated}/Tax_Project.1 @ONLY)
  tax_gzip(${generated}/Tax_Project.1 ${generated}/Tax_Project.1.gz)
  configure_file(${PROJECT_SOURCE_DIR}/year_window/taxyear.1.in ${generated}/taxyear.1 @ONLY)
  tax_gzip(${generated}/taxyear.1 ${generated}/taxyear.1.gz)
endif()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})

set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${TAX_PACKAGE_NAME})
install(TARGETS taxcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The law's tables with their sources, as taxcalc was built with them: to
# read, or to copy as a schedule file.
file(GLOB law_data ${PROJECT_SOURCE_DIR}/schedules/*.json)
install(FILES ${law_data} DESTINATION ${CMAKE_INSTALL_DATADIR}/${TAX_PACKAGE_NAME}/schedules)
install(FILES ${PROJECT_SOURCE_DIR}/schedules/schema/law-file.schema.json
              ${PROJECT_SOURCE_DIR}/schedules/schema/requests.schema.json
              ${PROJECT_SOURCE_DIR}/schedules/schema/answers.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${TAX_PACKAGE_NAME}/schedules/schema)
install(FILES ${generated}/taxcalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${generated}/changelog.gz DESTINATION ${docdir})
install(FILES ${PROJECT_SOURCE_DIR}/examples/built-in-schedule.json ${PROJECT_SOURCE_DIR}/examples/three-brackets.json
        DESTINATION ${docdir}/examples)

# A desktop program: the program, its manual page, its desktop entry and
# metainfo named by its desktop id, and its icon at each size in the hicolor
# theme (ICONS: the PNG files' path up to the size).
function(tax_install_desktop_program program id icons)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${generated}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${generated}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${generated}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 48 64 128 256)
    install(FILES ${icons}${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${id}.png)
  endforeach()
endfunction()

if(TAX_BUILD_GUI)
  tax_install_desktop_program(${TAX_PROGRAM_NAME} ${TAX_APP_ID} ${PROJECT_SOURCE_DIR}/app/icons/MAINICON-)
  # The year window, beside the calculator in the applications menu.
  tax_install_desktop_program(taxyear ${TAX_YEAR_APP_ID} ${PROJECT_SOURCE_DIR}/year_window/icons/taxyear-)
  install(FILES ${PROJECT_SOURCE_DIR}/year_window/icons/${TAX_YEAR_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# --- libtaxlaw ------------------------------------------------------------------
tax_gzip(${generated}/taxlaw.3 ${generated}/taxlaw.3.gz)
add_custom_target(library_docs ALL DEPENDS ${generated}/taxlaw.3.gz)
install(TARGETS taxlaw EXPORT TaxLawTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/taxlaw/include/taxlaw/taxlaw.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/taxlaw COMPONENT development)
install(EXPORT TaxLawTargets NAMESPACE TaxLaw:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TaxLaw
        COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/taxlaw/TaxLawConfig.cmake ${generated}/TaxLawConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TaxLaw COMPONENT development)
install(FILES ${generated}/taxlaw.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
install(FILES ${generated}/taxlaw.3.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT development)
# Each package carries the copyright and the changelog in its own folder.
set(package_of_library ${TAX_LIBRARY_PACKAGE})
set(package_of_development libtaxlaw-dev)
set(package_of_python python3-taxlaw)
foreach(component library development python)
  set(package_name ${package_of_${component}})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${generated}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_name} COMPONENT ${component})
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/cpp/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libtaxlaw-dev/examples/cpp
        COMPONENT development)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/python/payroll_summary.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-taxlaw/examples COMPONENT python)

set(CPACK_PACKAGE_NAME ${TAX_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Chenglan Studio")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description begins with its own synopsis (CPack would put
# a common summary first, so none is set).
set(CPACK_PACKAGE_DESCRIPTION
    "personal income tax calculator, windows and command line\n\
Works out the monthly personal income tax on a salary by a nine-bracket\n\
progressive schedule in 80-bit extended precision. Tax_Project is the desktop\n\
window; taxcalc gives scripts and payroll runs the same results. taxyear works\n\
out a resident's tax year by today's law: the monthly withholding, the annual\n\
bonus and the settlement, exact to the fen.")
set(CPACK_PACKAGE_CONTACT "${TAX_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs library development)
if(TARGET _taxlaw)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
# Library dependencies come from dpkg-shlibdeps; the fonts the window's
# typefaces map to are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${TAX_PACKAGE_NAME})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-arphic-uming")
# The toolkit's stock texts (OK, the edit menu) in the user's language.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# The library: named by its SONAME, with a shlibs file for the programs
# built with it.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${TAX_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# ldconfig by dpkg's trigger, not by maintainer scripts (CPack's are taken
# out again after the build).
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/library/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/library/triggers-only.cmake)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "Chinese individual income tax law as a library\n\
libtaxlaw answers questions of China's individual income tax by the tables\n\
and rules in force on a date: a month's wages, a year of cumulative\n\
withholding, the annual bonus, the settlement, payments and lump sums,\n\
exact to the fen, as JSON requests and answers or typed functions.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtaxlaw-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${TAX_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Chinese individual income tax law as a library (development files)\n\
The header, the CMake package (find_package(TaxLaw 2)), the pkg-config\n\
file, the manual page taxlaw(3) and an example for programs built with\n\
libtaxlaw.")
# The Python package: its module links the library beside it, whose
# dependency is said here (the staged library is no installed package's
# yet when dpkg-shlibdeps looks), and is built for one version of Python.
if(TARGET _taxlaw)
  execute_process(COMMAND ${TAX_PYTHON_FOR_MODULE} -c "import sys; print('%d.%d' % sys.version_info[:2])"
                  OUTPUT_VARIABLE python_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "^([0-9]+)\\.([0-9]+)$" python_version "${python_version}")
  math(EXPR python_minor_next "${CMAKE_MATCH_2} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-taxlaw)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${TAX_LIBRARY_PACKAGE} (= ${PROJECT_VERSION}), \
python3 (>= ${python_version}), python3 (<< ${CMAKE_MATCH_1}.${python_minor_next})")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/taxlaw)
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Chinese individual income tax law for Python\n\
import taxlaw: China's individual income tax by the law in force on a date,\n\
exact to the fen, over libtaxlaw; amounts as decimal.Decimal, never float.")
endif()
include(CPack)
