# check-stages on a copy of the stage floors where Stage_01.json is a FIFO: the tool must name
# the file and end with exit code 1 at once, not wait for a writer that never comes.
# Inputs: TOOL (the check-stages program), STAGES, TABLES (the content's folders), OUT (a
# scratch folder).
file(REMOVE_RECURSE ${OUT})
file(COPY ${STAGES}/ DESTINATION ${OUT} FILES_MATCHING PATTERN "*.json")
file(REMOVE ${OUT}/Stage_01.json)
execute_process(COMMAND mkfifo ${OUT}/Stage_01.json RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed: ${made}")
endif()
execute_process(COMMAND ${TOOL} ${OUT} --tables ${TABLES} OUTPUT_VARIABLE said
                ERROR_VARIABLE said RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "check-stages ended with \"${status}\" instead of 1:\n${said}")
endif()
string(FIND "${said}" "Stage_01.json: \"${OUT}/Stage_01.json\" is a FIFO" found)
if(found EQUAL -1)
  message(FATAL_ERROR "check-stages did not name the FIFO:\n${said}")
endif()
