# Runs the style renderer; a failure is reported and the build goes on without the previews.
execute_process(COMMAND ${PROGRAM} ${FOLDER} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output
                TIMEOUT 300)
if(NOT result EQUAL 0)
  message(WARNING "The signature style previews were not rendered (${result}): ${output}")
endif()
file(TOUCH ${STAMP})
