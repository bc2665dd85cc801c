# Read by cpack before it packages: the installed desktop entry, manual pages and systemd
# unit name files under the build's CMAKE_INSTALL_PREFIX, so a package installed elsewhere
# would point at nothing.
if(NOT CPACK_VANDOREL_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR
    "the build is configured with CMAKE_INSTALL_PREFIX=${CPACK_VANDOREL_INSTALL_PREFIX}, "
    "the package installs into ${CPACK_PACKAGING_INSTALL_PREFIX}: configure the build with "
    "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} first")
endif()
