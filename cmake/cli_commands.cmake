# Run by the build (cmake -P): writes a file from its template with @LUNACAL_CLI_COMMANDS@
# set to the commands `lunacal-cli help --commands` lists, on one line.
#   -DCLI=path of lunacal-cli -DTEMPLATE=input -DOUTPUT=output
execute_process(COMMAND "${CLI}" help --commands OUTPUT_VARIABLE Commands RESULT_VARIABLE Status)
if(NOT Status EQUAL 0 OR Commands STREQUAL "")
  message(FATAL_ERROR "${CLI} help --commands failed (${Status})")
endif()
string(STRIP "${Commands}" Commands)
string(REPLACE "\n" " " LUNACAL_CLI_COMMANDS "${Commands}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
