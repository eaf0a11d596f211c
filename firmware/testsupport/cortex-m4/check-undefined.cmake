# Fails when an archive needs a symbol from outside itself that is not in
# ALLOWED: the firmware links the library with nothing else.
#   cmake -DNM=<arm-none-eabi-nm> -DARCHIVE=<lib.a> -DALLOWED=<a,b> -P check-undefined.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")

execute_process(COMMAND ${NM} -u ${ARCHIVE} RESULT_VARIABLE code OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${ARCHIVE}: ${errors}")
endif()
string(REGEX MATCHALL "U [^\n]+" undefined "${listing}")
list(TRANSFORM undefined REPLACE "^U " "")
list(REMOVE_DUPLICATES undefined)
execute_process(COMMAND ${NM} --defined-only ${ARCHIVE} OUTPUT_VARIABLE defined_listing)
string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" defined "${defined_listing}")
list(TRANSFORM defined REPLACE "^[0-9a-f]+ [A-Za-z] " "")
set(foreign)
foreach(symbol ${undefined})
    if(NOT symbol IN_LIST defined AND NOT symbol IN_LIST ALLOWED)
        list(APPEND foreign ${symbol})
    endif()
endforeach()
message("needed from outside: ${undefined}")
if(foreign)
    message(FATAL_ERROR "${ARCHIVE} needs symbols that are not allowed: ${foreign}")
endif()
