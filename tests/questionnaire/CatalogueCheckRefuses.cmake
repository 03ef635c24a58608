# SPDX-License-Identifier: GPL-3.0-or-later
# Plants a refused word in one sentence of catalogue.json and runs the check
# the build runs: it must fail and name the row. The file as it is must pass.
# EMULATOR runs a cross-built check (Wine).
execute_process(COMMAND ${EMULATOR} "${CHECK}" "${CATALOGUE}" RESULT_VARIABLE passed ERROR_VARIABLE said)
if(NOT passed EQUAL 0)
    message(FATAL_ERROR "the catalogue as it is fails its check: ${said}")
endif()
file(READ "${CATALOGUE}" text)
string(REPLACE "В трудных ситуациях {кто} теряется и отступает." "В трудных ситуациях {кто} трусит." planted "${text}")
if(planted STREQUAL text)
    message(FATAL_ERROR "the sentence to plant the word in is not in the catalogue")
endif()
file(WRITE "${PLANTED}" "${planted}")
execute_process(COMMAND ${EMULATOR} "${CHECK}" "${PLANTED}" RESULT_VARIABLE refused ERROR_VARIABLE said)
if(refused EQUAL 0)
    message(FATAL_ERROR "the check let a refused word through")
endif()
if(NOT said MATCHES "вопрос 24, вариант 5: недопустимое слово «трус»")
    message(FATAL_ERROR "the check did not name the row: ${said}")
endif()
