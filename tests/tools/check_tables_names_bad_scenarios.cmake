# check-tables on the shipped content passes; on a copy whose hit-menu scenario points at a
# target, a step kind and a text that do not exist, it names each one and ends with exit code 1.
# Inputs: TOOL (the check-tables program), TABLES, TUTORIALS (the shipped folders), OUT (scratch).
execute_process(COMMAND ${TOOL} ${TABLES} --tutorials ${TUTORIALS} OUTPUT_VARIABLE said
                ERROR_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check-tables finds problems in the shipped scenarios:\n${said}")
endif()

file(REMOVE_RECURSE ${OUT})
file(COPY ${TUTORIALS}/ DESTINATION ${OUT} FILES_MATCHING PATTERN "*.json")
file(READ ${OUT}/Tutorial_01.json scenario)
string(REPLACE "\"HUD_HitMenuBtn\"" "\"HUD_NoSuchBtn\"" scenario "${scenario}")
string(REPLACE "\"str_tutorial_1_2\"" "\"str_tutorial_no_such_text\"" scenario "${scenario}")
file(WRITE ${OUT}/Tutorial_01.json "${scenario}")
file(READ ${OUT}/Tutorial_02.json scenario)
string(REPLACE "\"TutorialEntityWaitUIBase\"" "\"TutorialEntityNoSuchKind\"" scenario "${scenario}")
file(WRITE ${OUT}/Tutorial_02.json "${scenario}")
file(REMOVE ${OUT}/Tutorial_Helper.json)

execute_process(COMMAND ${TOOL} ${TABLES} --tutorials ${OUT} OUTPUT_VARIABLE said
                ERROR_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "check-tables ended with \"${status}\" instead of 1:\n${said}")
endif()
foreach(expected "field \"id\" has a bad value \"HUD_NoSuchBtn\""
                 "text \"str_tutorial_no_such_text\" is not in the Localize table"
                 "unknown kind \"TutorialEntityNoSuchKind\""
                 "Tutorial_Helper.json: missing")
  string(FIND "${said}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "check-tables did not say \"${expected}\":\n${said}")
  endif()
endforeach()
