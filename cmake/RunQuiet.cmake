# Runs COMMAND (a list) and keeps its output in LOG: a build step whose chatter the build's own
# output does not need. Fails the step when the command fails, and then shows the output.
execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${LOG} ERROR_FILE ${LOG} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(READ ${LOG} output)
  message(FATAL_ERROR "${output}")
endif()
