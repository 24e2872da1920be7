# SPDX-License-Identifier: GPL-3.0-or-later
# The settings files' type for the desktop, installed with the window program, whose menu entry
# opens them (Exec=trimwerk %f, MimeType=): the shared MIME database package file, which names
# application/x-trimwerk-settings+json by the glob *.trimwerk.json and by the "format" member at
# the top of every file. On Debian the shared-mime-info package's trigger rebuilds the database
# when the package is installed or removed; a plain installation elsewhere runs
# update-mime-database PREFIX/share/mime itself. tests/packaging checks the file.
set(TRIMWERK_SETTINGS_MIME_TYPE application/x-trimwerk-settings+json)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/mime/trimwerk-settings.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages
        RENAME ${TRIMWERK_APP_ID}.xml
        COMPONENT window)
