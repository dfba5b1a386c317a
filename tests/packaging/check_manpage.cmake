# Fails when groff warns about anything in a manual page: a misspelt macro, a missing argument,
# a line it cannot fill.
# cmake -DGROFF=<groff> -DPAGE=<page> -P check_manpage.cmake
execute_process(COMMAND ${GROFF} -man -ww -z -Tutf8 ${PAGE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff does not take ${PAGE} as it is:\n${warnings}")
endif()
file(STRINGS ${PAGE} header REGEX "^\\.TH ")
if(header MATCHES "@")
    message(FATAL_ERROR "the page's header still holds a placeholder: ${header}")
endif()
message(STATUS "manual page ok: ${PAGE}")
