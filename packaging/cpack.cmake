# The Debian package: `cpack -G DEB --config <build>/CPackConfig.cmake` (scripts/package-check
# builds it and checks it). Its files are what `cmake --install` puts under /usr; the build
# must be configured with CMAKE_INSTALL_PREFIX=/usr, since the desktop entry, the manual
# pages and the server's systemd unit name installed files by their full paths.

set(VANDOREL_PACKAGE_MAINTAINER "Vandorel maintainers <maintainers@vandorel.org>"
  CACHE STRING "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vandorel)
set(CPACK_PACKAGE_VENDOR "The Vandorel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "listening-comprehension course for Polish speakers")
set(CPACK_PACKAGE_DESCRIPTION [=[
Vandorel teaches Polish speakers to understand spoken English, German and
French: texts with recordings and films, seven kinds of closed exercises,
sentence drills, recorded dialogues, picture comprehension and open writing
tasks, with the learner's own voice recorded and compared with the model's.
Results are kept per learner and exercises come back for repetition.

The package holds the program, the course checker vandorel-course, the
classroom server vandorel-server with its teachers' web page and systemd
unit, and a demo course in English, German and French editions.]=])
# The installed programs are stripped; CPack keeps nothing of the debugging data.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANDOREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time is
# named here: the server's SQLite driver, the X platform plugin, the GStreamer plugins the
# program plays sound and film with and records through, and the fonts its windows use.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, gstreamer1.0-pulseaudio, fonts-liberation2")
# PostgreSQL only when the server is given a postgresql:// database.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")

# Read by cpack: refuses to package a build whose files name another prefix.
set(CPACK_VANDOREL_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack_project_config.cmake")

include(CPack)
