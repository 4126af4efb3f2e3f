# The played-economy table in assets/tables/README.md is the economy-sim tool's output pasted in:
# fails when the content or the floor changed and the README was not brought along.
# Inputs: TOOL (the economy-sim program), ASSETS (the content folder), README.
execute_process(COMMAND ${TOOL} ${ASSETS} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "economy-sim did not clear every main stage of ${ASSETS} (exit ${status}):\n"
                      "${table}")
endif()
file(READ ${README} readme)
string(STRIP "${table}" table)
string(FIND "${readme}" "${table}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The played-economy table in ${README} differs from what economy-sim "
                      "prints; paste the tool's output in again:\n${table}")
endif()
