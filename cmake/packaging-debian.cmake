# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages, made by cpack from the install rules' components (scripts/package.sh):
# trimwerk-cli (the command-line tool without Qt, the udev rule) and trimwerk (the window
# program, which needs trimwerk-cli of the same version). Other generators' settings go into
# files of their own beside this one.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trimwerk)
set(CPACK_PACKAGE_VENDOR "The Trimwerk developers")
set(CPACK_PACKAGE_CONTACT ${TRIMWERK_CONTACT})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRIMWERK_HOMEPAGE})
# Dependencies from the libraries each package's programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# One package per component; the licence text is left out (see packaging/CMakeLists.txt).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli window)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME trimwerk-cli)
# Each package's description begins with its own summary line. CPack puts a summary of the whole
# project in front of every component's description unless the summary is its default one, so it
# is left at that.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
# Lines of at most 79 characters, as dpkg shows them; the first is the summary.
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "command-line tool for brushless motor speed controllers
trimwerk-cli reads, compares and writes the settings of the brushless motor
speed controllers (ESCs) of model aircraft and cars behind a WAVEPUCK or
TUNE-CUBE USB programming adapter, from scripts and over SSH: it lists the
keys and ranges of each ESC family (ORCA, TALON, VESTA Zev), shows, saves,
compares, sets and restores settings, backs them up before every write and
verifies after it, and prints JSON that describes itself. It needs no
graphical toolkit. English and German; completion for bash, zsh and fish.

The package installs a udev rule that gives the user at the computer access to
the adapters.")
# The udev rule is this package's: the scripts make udev read it at once.
set(CPACK_DEBIAN_CLI_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
                                           ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME trimwerk)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "configuration tool for brushless motor speed controllers
Trimwerk configures the brushless motor speed controllers (ESCs) of model
aircraft and cars behind a WAVEPUCK or TUNE-CUBE USB programming adapter. It
identifies the adapter and the ESC, reads the ESC's settings, shows them in one
window with checks for the ESC's family (ORCA, TALON, VESTA Zev), loads
defaults for a model type and writes the settings back. English and German.

The command-line tool and the udev rule for the adapters come with the package
trimwerk-cli.")
# The same version of the tool: both read and write the same backups and files.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "trimwerk-cli (= ${PROJECT_VERSION})")
include(CPack)
