# SPDX-License-Identifier: GPL-3.0-or-later
# Where the DLLs the Windows programs load come from, besides the system's: the Windows Qt's own
# folder and the compiler's (the Windows Qt imports libstdc++, libgcc and winpthread; our own
# programs link those statically). Needs Qt6::Core found in the calling scope.
function(trimwerk_windows_dll_folders out_var)
  get_target_property(qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_bin "${qtcore_dll}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(compiler_dlls "${libstdcxx}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                  OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(winpthread_dlls "${winpthread}" DIRECTORY)
  set(${out_var} "${qt_bin};${compiler_dlls};${winpthread_dlls}" PARENT_SCOPE)
endfunction()
