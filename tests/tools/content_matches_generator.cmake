cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
# The shipped tables are what tools/content/generate.py writes: a hand edit of the JSON, or a
# script change whose output was not committed, is lost or missing at the next run.
# Inputs: PYTHON, GENERATOR (generate.py), TABLES (the shipped folder), OUT (a scratch folder).
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${PYTHON} ${GENERATOR} --out ${OUT} RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (exit ${status}):\n${errors}")
endif()
file(GLOB generated RELATIVE ${OUT} ${OUT}/*.json)
file(GLOB shipped RELATIVE ${TABLES} ${TABLES}/*.json)
set(problems "")
foreach(name IN LISTS shipped)
  if(NOT name IN_LIST generated)
    string(APPEND problems "\n  ${name} is shipped but the generator does not write it")
  endif()
endforeach()
foreach(name IN LISTS generated)
  if(NOT name IN_LIST shipped)
    string(APPEND problems "\n  ${name} is written by the generator but not shipped")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${TABLES}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    string(APPEND problems "\n  ${name} differs from the generator's output")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "The shipped tables in ${TABLES} are not the generator's output; run "
                      "python3 tools/content/generate.py and commit the result:${problems}")
endif()
