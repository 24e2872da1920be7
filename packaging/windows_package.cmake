# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages of the window program (scripts/package-windows.sh): the setup program (NSIS)
# and a zip of the same files. Both programs in one folder with the Qt DLLs and plugins they load
# beside them (cmake/windows_runtime_dlls.cmake decides from their imports), the licence and the
# README as text with Windows line ends.

install(TARGETS trimwerk trimwerk-cli RUNTIME DESTINATION .)

# The Qt plugins the window program loads: the Windows platform, which it cannot start without,
# and the native style, which -style windowsvista asks for (the window itself uses Fusion, which
# is inside Qt6Widgets).
find_package(Qt6 REQUIRED COMPONENTS Core)
include(${PROJECT_SOURCE_DIR}/cmake/windows_dll_folders.cmake)
trimwerk_windows_dll_folders(trimwerk_dll_folders)
get_target_property(trimwerk_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(trimwerk_qt_plugins "${trimwerk_qtcore_dll}/../../plugins" ABSOLUTE)
set(trimwerk_qt_plugin_files platforms/qwindows.dll styles/qwindowsvistastyle.dll)
foreach(plugin IN LISTS trimwerk_qt_plugin_files)
  get_filename_component(folder "${plugin}" DIRECTORY)
  install(FILES "${trimwerk_qt_plugins}/${plugin}" DESTINATION "${folder}")
endforeach()

# The DLLs they import, and those these import, from the Windows Qt and the compiler.
find_program(TRIMWERK_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(TRIMWERK_MINGW_STRIP x86_64-w64-mingw32-strip REQUIRED)
install(CODE "
  set(TRIMWERK_INSTALL_ROOT \"\${CMAKE_INSTALL_PREFIX}\")
  if(DEFINED ENV{DESTDIR})
    set(TRIMWERK_INSTALL_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  endif()
  set(TRIMWERK_IMPORTERS \"trimwerk.exe;trimwerk-cli.exe;${trimwerk_qt_plugin_files}\")
  set(TRIMWERK_DLL_FOLDERS \"${trimwerk_dll_folders}\")
  set(TRIMWERK_OBJDUMP \"${TRIMWERK_MINGW_OBJDUMP}\")
  set(TRIMWERK_STRIP \"${TRIMWERK_MINGW_STRIP}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/windows_runtime_dlls.cmake\")
")

# Texts for Windows' editors: CRLF line ends.
foreach(text IN ITEMS LICENSE README.md)
  file(READ "${PROJECT_SOURCE_DIR}/${text}" content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  get_filename_component(name "${text}" NAME_WE)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/windows-texts/${name}.txt" "${content}")
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/windows-texts/${name}.txt" DESTINATION .)
endforeach()

set(CPACK_PACKAGE_NAME "Trimwerk")
set(CPACK_PACKAGE_VENDOR "Trimwerk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Trimwerk")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Trimwerk")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_BINARY_DIR}/windows-texts/LICENSE.txt")
# The Start menu's entry: trimwerk.exe, with the program's own icon.
set(CPACK_PACKAGE_EXECUTABLES "trimwerk;Trimwerk")

# Also the Start menu's folder.
set(CPACK_NSIS_PACKAGE_NAME "Trimwerk")
set(CPACK_NSIS_DISPLAY_NAME "Trimwerk")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/packaging/icons/trimwerk.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/packaging/icons/trimwerk.ico")
# The icon "Apps & features" shows beside the entry of the uninstaller.
set(CPACK_NSIS_INSTALLED_ICON_NAME "trimwerk.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit setup program, as the programs are: it runs where they run (also under a wine without
# its 32-bit part) and writes its "Apps & features" entry into the 64-bit registry.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_STRIP_FILES ON)
# The uninstaller also takes the Start menu's folder, and the program's folder when it is empty.
set(CPACK_NSIS_UNINSTALL_NAME "Uninstall")

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_FILE_NAME "trimwerk-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
include(CPack)
