# Runs stelmar-question-list and fails when the guide's copy differs, saying
# how to bring the guide up to date.
execute_process(COMMAND ${PROGRAM} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "stelmar-question-list failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${EXPECTED} no longer lists the catalogue's questions; "
                        "refresh it with: cp ${ACTUAL} ${EXPECTED}")
endif()
