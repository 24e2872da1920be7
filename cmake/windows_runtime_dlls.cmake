# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time (packaging/windows_package.cmake): copies beside the installed programs the
# DLLs they and their Qt plugins import, and the DLLs those import in turn, as far as they come
# from the Windows Qt or the compiler; the system's own DLLs stay out. Decided from the import
# tables (objdump -p), so only what is loaded goes in, never a whole folder. The copies are
# stripped of their symbols.
#   TRIMWERK_INSTALL_ROOT   the folder the programs are installed in
#   TRIMWERK_IMPORTERS      the installed programs and plugins, relative to it
#   TRIMWERK_DLL_FOLDERS    where the DLLs may come from
#   TRIMWERK_OBJDUMP, TRIMWERK_STRIP  the mingw tools
cmake_minimum_required(VERSION 3.25)

set(queue)
foreach(importer IN LISTS TRIMWERK_IMPORTERS)
  list(APPEND queue "${TRIMWERK_INSTALL_ROOT}/${importer}")
endforeach()
set(copied)
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND ${TRIMWERK_OBJDUMP} -p ${file} OUTPUT_VARIABLE imports
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read the imports of ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${imports}")
  foreach(entry IN LISTS names)
    string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" key)
    if(key IN_LIST copied)
      continue()
    endif()
    foreach(folder IN LISTS TRIMWERK_DLL_FOLDERS)
      if(EXISTS "${folder}/${dll}")
        list(APPEND copied "${key}")
        message(STATUS "Installing: ${TRIMWERK_INSTALL_ROOT}/${dll} (imported by "
                       "${file})")
        file(COPY "${folder}/${dll}" DESTINATION "${TRIMWERK_INSTALL_ROOT}")
        execute_process(COMMAND ${TRIMWERK_STRIP} --strip-unneeded
                                "${TRIMWERK_INSTALL_ROOT}/${dll}")
        list(APPEND queue "${TRIMWERK_INSTALL_ROOT}/${dll}")
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
