# save-dump on a mid-game save whose guest count no stage could reach: the printed save is JSON,
# and the tool says the game would set it aside (exit code 3), naming the field, as the game's
# load does.
# Inputs: TOOL (the save-dump program), SAVE (the save file), ASSETS (the content folder).
execute_process(COMMAND ${TOOL} --assets ${ASSETS} ${SAVE} OUTPUT_VARIABLE printed
                ERROR_VARIABLE said RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "save-dump ended with \"${status}\" instead of 3:\n${said}")
endif()
string(FIND "${said}" "set this save aside as damaged: userdata.guestcount: 16711687" found)
if(found EQUAL -1)
  message(FATAL_ERROR "save-dump did not give the game's verdict:\n${said}")
endif()
# string(JSON) fails on anything that is not JSON.
string(JSON guests ERROR_VARIABLE invalid GET "${printed}" guestcount)
if(invalid OR NOT guests EQUAL 16711687)
  message(FATAL_ERROR "save-dump did not print JSON (${invalid}):\n${printed}")
endif()
