# Runs a Cortex-M4 test program on the emulated MPS2 board; its exit code is
# the verdict. With REFERENCE, the host program of the same tables must print
# the same "checksum" line, so both sides computed the same results.
#   cmake -DQEMU=<qemu-system-arm> -DELF=<program.elf> [-DEXPECT_EXIT=<code>]
#         [-DREFERENCE=<host program>] -P run-qemu.cmake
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
message("${output}${errors}")
if(NOT exit_code STREQUAL EXPECT_EXIT)
    message(FATAL_ERROR "${ELF} ended with '${exit_code}', expected ${EXPECT_EXIT}")
endif()

if(DEFINED REFERENCE)
    execute_process(COMMAND ${REFERENCE} RESULT_VARIABLE host_code OUTPUT_VARIABLE host_output)
    string(REGEX MATCH "checksum 0x[0-9a-f]+" host_checksum "${host_output}")
    string(REGEX MATCH "checksum 0x[0-9a-f]+" target_checksum "${output}${errors}")
    if(NOT host_code EQUAL 0 OR NOT host_checksum)
        message(FATAL_ERROR "the host program ${REFERENCE} failed:\n${host_output}")
    endif()
    if(NOT host_checksum STREQUAL target_checksum)
        message(FATAL_ERROR "results differ: host '${host_checksum}', target '${target_checksum}'")
    endif()
    message("host and target agree: ${host_checksum}")
endif()
