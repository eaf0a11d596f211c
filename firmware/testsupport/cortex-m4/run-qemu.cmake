# Runs a Cortex-M4 test program on the emulated MPS2 board; its exit code is
# the verdict. With REFERENCE, the host program of the same tables must print
# the same "checksum" line, so both sides computed the same results; with
# COMPARE=output it must print the very same text.
#   cmake -DQEMU=<qemu-system-arm> -DELF=<program.elf> [-DEXPECT_EXIT=<code>]
#         [-DREFERENCE=<host program> [-DCOMPARE=output]] -P run-qemu.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED EXPECT_EXIT)
    set(EXPECT_EXIT 0)
endif()

execute_process(
    COMMAND ${QEMU} -M mps2-an386 -nographic -monitor none -serial null
            -semihosting-config enable=on,target=native -kernel ${ELF}
    TIMEOUT 100
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
# Semihosting writes to qemu's standard error.
set(printed "${output}${errors}")
if(COMPARE STREQUAL "output")
    # Too long for the log; the first difference is shown below.
    string(LENGTH "${printed}" length)
    message("${ELF} printed ${length} characters")
else()
    message("${printed}")
endif()
if(NOT exit_code STREQUAL EXPECT_EXIT)
    message(FATAL_ERROR "${ELF} ended with '${exit_code}', expected ${EXPECT_EXIT}")
endif()

if(DEFINED REFERENCE AND COMPARE STREQUAL "output")
    execute_process(COMMAND ${REFERENCE} RESULT_VARIABLE host_code OUTPUT_VARIABLE host_output)
    if(NOT host_code EQUAL 0 OR host_output STREQUAL "")
        message(FATAL_ERROR "the host program ${REFERENCE} failed with '${host_code}'")
    endif()
    if(NOT host_output STREQUAL printed)
        string(REPLACE "\n" ";" host_lines "${host_output}")
        string(REPLACE "\n" ";" target_lines "${printed}")
        list(LENGTH host_lines host_count)
        list(LENGTH target_lines target_count)
        foreach(host_line target_line IN ZIP_LISTS host_lines target_lines)
            if(NOT host_line STREQUAL target_line)
                message(FATAL_ERROR "outputs differ (host ${host_count} lines, target "
                                    "${target_count}); first difference:\n host   '${host_line}'"
                                    "\n target '${target_line}'")
            endif()
        endforeach()
        message(FATAL_ERROR "outputs differ")
    endif()
    string(REGEX MATCHALL "\n" lines "${printed}")
    list(LENGTH lines line_count)
    message("host and target print the same ${line_count} lines")
elseif(DEFINED REFERENCE)
    execute_process(COMMAND ${REFERENCE} RESULT_VARIABLE host_code OUTPUT_VARIABLE host_output)
    string(REGEX MATCH "checksum 0x[0-9a-f]+" host_checksum "${host_output}")
    string(REGEX MATCH "checksum 0x[0-9a-f]+" target_checksum "${printed}")
    if(NOT host_code EQUAL 0 OR NOT host_checksum)
        message(FATAL_ERROR "the host program ${REFERENCE} failed:\n${host_output}")
    endif()
    if(NOT host_checksum STREQUAL target_checksum)
        message(FATAL_ERROR "results differ: host '${host_checksum}', target '${target_checksum}'")
    endif()
    message("host and target agree: ${host_checksum}")
endif()
