# SPDX-License-Identifier: GPL-3.0-or-later
# Runs stelmar-question-list and fails when the guide's copy differs, saying
# how to bring the guide up to date.
# EMULATOR runs a cross-built program (Wine); a Windows console's lines end
# in CR LF, which the comparison then ignores.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "stelmar-question-list failed: ${status}")
endif()
set(eol)
if(WINDOWS_LINES)
    set(eol --ignore-eol)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${eol} ${EXPECTED} ${ACTUAL} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${EXPECTED} no longer lists the catalogue's questions; "
                        "refresh it with: cp ${ACTUAL} ${EXPECTED}")
endif()
