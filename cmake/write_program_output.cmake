# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM with the arguments in ARGUMENTS (separated by blanks) and writes what it prints to OUTPUT; a
# failing program fails the build. For files that a built program makes, such as trimwerk-cli's
# shell completions:
#   cmake -DPROGRAM=... "-DARGUMENTS=completion bash" -DOUTPUT=... -P write_program_output.cmake
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(COMMAND ${PROGRAM} ${arguments}
                OUTPUT_FILE ${OUTPUT}.new
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS} failed: ${result}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
