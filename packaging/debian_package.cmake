# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by cpack from the install rules (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trimwerk)
set(CPACK_PACKAGE_VENDOR "The Trimwerk developers")
set(CPACK_PACKAGE_CONTACT ${TRIMWERK_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for brushless motor speed controllers")
# Lines of at most 79 characters, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Trimwerk configures the brushless motor speed controllers (ESCs) of model
aircraft and cars behind a WAVEPUCK or TUNE-CUBE USB programming adapter. It
identifies the adapter and the ESC, reads the ESC's settings, shows them in one
window with checks for the ESC's family (ORCA, TALON, VESTA Zev), loads
defaults for a model type and writes the settings back. English and German.

The package installs a udev rule that gives the user at the computer access to
the adapters.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRIMWERK_HOMEPAGE})
# Dependencies from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst
                                       ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Everything a plain installation gets but the licence text, and the package's copyright file
# and changelog in its place.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
