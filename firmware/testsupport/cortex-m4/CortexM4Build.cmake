# Included by the desktop build: builds the fixed-point library and its test
# programs for the Cortex-M4 as an external project and runs them under qemu.
# Without the cross compiler or qemu the step is left out with a message;
# QB_REQUIRE_M4 (set by the CI script) turns that into an error.
option(QB_REQUIRE_M4 "Fail the configuration when the Cortex-M4 tools are missing" OFF)

find_program(QB_ARM_GCC arm-none-eabi-gcc)
find_program(QB_ARM_NM arm-none-eabi-nm)
find_program(QB_QEMU_ARM qemu-system-arm)
if(NOT QB_ARM_GCC OR NOT QB_ARM_NM OR NOT QB_QEMU_ARM)
    set(_qb_m4_missing "the Cortex-M4 build of fxpalgo and its qemu tests need arm-none-eabi-gcc, "
        "arm-none-eabi-nm and qemu-system-arm (scripts/install-deps.sh installs them)")
    if(QB_REQUIRE_M4)
        message(FATAL_ERROR ${_qb_m4_missing})
    endif()
    message(STATUS "Skipped: " ${_qb_m4_missing})
    return()
endif()

set(QB_M4_BINARY_DIR ${CMAKE_BINARY_DIR}/firmware-m4)
include(ExternalProject)
ExternalProject_Add(fxpalgoM4
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/firmware/algorithms
    BINARY_DIR ${QB_M4_BINARY_DIR}
    # No compiler cache here: a cache hit would not give back the call-graph
    # files (-fcallgraph-info) the footprint report reads, and these few
    # files compile in seconds.
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-arm-none-eabi-m4.cmake
    # A handful of small files: two jobs are plenty beside the desktop build.
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j 2
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${QB_M4_BINARY_DIR}/libfxpalgo.a ${QB_M4_BINARY_DIR}/tests/FxpAlgoVectors.elf
                     ${QB_M4_BINARY_DIR}/tests/FxpAlgoFusionStream.elf
                     ${QB_M4_BINARY_DIR}/tests/FxpAlgoAgmStream.elf
                     ${QB_M4_BINARY_DIR}/cortex-m4/FaultProbe.elf)

set(_qb_runner ${CMAKE_CURRENT_LIST_DIR}/run-qemu.cmake)
add_test(NAME FxpAlgoM4Vectors
         COMMAND ${CMAKE_COMMAND} -DQEMU=${QB_QEMU_ARM}
                 -DELF=${QB_M4_BINARY_DIR}/tests/FxpAlgoVectors.elf
                 -DREFERENCE=$<TARGET_FILE:FxpAlgoVectors> -P ${_qb_runner})
# Every output record of the recorded streams, bit for bit.
add_test(NAME FxpAlgoM4FusionStream
         COMMAND ${CMAKE_COMMAND} -DQEMU=${QB_QEMU_ARM}
                 -DELF=${QB_M4_BINARY_DIR}/tests/FxpAlgoFusionStream.elf
                 -DREFERENCE=$<TARGET_FILE:FxpAlgoFusionStream> -DCOMPARE=output
                 -P ${_qb_runner})
add_test(NAME FxpAlgoM4AgmStream
         COMMAND ${CMAKE_COMMAND} -DQEMU=${QB_QEMU_ARM}
                 -DELF=${QB_M4_BINARY_DIR}/tests/FxpAlgoAgmStream.elf
                 -DREFERENCE=$<TARGET_FILE:FxpAlgoAgmStream> -DCOMPARE=output
                 -P ${_qb_runner})
add_test(NAME FxpAlgoM4FaultExit
         COMMAND ${CMAKE_COMMAND} -DQEMU=${QB_QEMU_ARM}
                 -DELF=${QB_M4_BINARY_DIR}/cortex-m4/FaultProbe.elf -DEXPECT_EXIT=99
                 -P ${_qb_runner})
# The library may call only these run-time helpers of the toolchain.
add_test(NAME FxpAlgoM4RuntimeSymbols
         COMMAND ${CMAKE_COMMAND} -DNM=${QB_ARM_NM} -DARCHIVE=${QB_M4_BINARY_DIR}/libfxpalgo.a
                 -DALLOWED=__aeabi_ldivmod,memset
                 -P ${CMAKE_CURRENT_LIST_DIR}/check-undefined.cmake)
set_tests_properties(FxpAlgoM4Vectors FxpAlgoM4FusionStream FxpAlgoM4AgmStream FxpAlgoM4FaultExit FxpAlgoM4RuntimeSymbols
                     PROPERTIES TIMEOUT 120)

# The footprint report of the benchmarks: ROM of the library and of the
# end-to-end image, the largest stack frame, and host instructions per call
# of the entry point (callgrind; left out without valgrind).
find_program(QB_ARM_SIZE arm-none-eabi-size)
find_program(QB_VALGRIND valgrind)
set(QB_M4_FOOTPRINT ${QB_M4_BINARY_DIR}/footprint.txt)
add_custom_command(
    OUTPUT ${QB_M4_FOOTPRINT}
    COMMAND ${CMAKE_COMMAND} -DSIZE=${QB_ARM_SIZE} -DARCHIVE=${QB_M4_BINARY_DIR}/libfxpalgo.a
            -DIMAGE=${QB_M4_BINARY_DIR}/tests/FxpAlgoAgmStream.elf
            -DFRAMES=${QB_M4_BINARY_DIR}/CMakeFiles/fxpalgo.dir -DVALGRIND=${QB_VALGRIND}
            -DHOST_PROGRAM=$<TARGET_FILE:FxpAlgoAgmStream> -DOUT=${QB_M4_FOOTPRINT}
            -P ${CMAKE_CURRENT_LIST_DIR}/footprint.cmake
    DEPENDS fxpalgoM4 FxpAlgoAgmStream ${QB_M4_BINARY_DIR}/libfxpalgo.a
            ${QB_M4_BINARY_DIR}/tests/FxpAlgoAgmStream.elf ${CMAKE_CURRENT_LIST_DIR}/footprint.cmake
    COMMENT "Measuring the fixed-point library's footprint"
    VERBATIM)
add_custom_target(FxpAlgoFootprint DEPENDS ${QB_M4_FOOTPRINT})
