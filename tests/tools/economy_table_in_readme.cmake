# The economy table in assets/tables/README.md is the economy-table tool's output pasted in:
# fails when the content changed and the README was not brought along.
# Inputs: TOOL (the economy-table program), TABLES (the content's tables folder), README.
execute_process(COMMAND ${TOOL} ${TABLES} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "economy-table failed on ${TABLES} (exit ${status})")
endif()
file(READ ${README} readme)
string(STRIP "${table}" table)
string(FIND "${readme}" "${table}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The economy table in ${README} differs from what economy-table prints; "
                      "paste the tool's output in again:\n${table}")
endif()
