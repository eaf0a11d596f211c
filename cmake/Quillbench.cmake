# Shared build rules: the one place that knows how run-time loaded files
# (plug-ins, binding modules) are named and built, and how tests are added.

# File name suffix of every library loaded by path at run time.
set(QB_MODULE_SUFFIX ".so")

# A library loaded by path at run time: no "lib" prefix, our suffix, and
# -fno-gnu-unique so that dlclose really unloads it and two versions can be
# loaded side by side.
function(qb_add_module target)
    add_library(${target} MODULE ${ARGN})
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "${QB_MODULE_SUFFIX}")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
endfunction()

# A block plug-in library on the common frame: <target>-<version> plus our
# suffix in build/bin, the file name the plug-in manager looks for. It links
# only WeftCore at run time; LIBS are static helpers compiled into it.
#   qb_add_block_plugin(<target> VERSION <v> SOURCES <files...> [LIBS <libs...>])
function(qb_add_block_plugin target)
    cmake_parse_arguments(ARG "" "VERSION" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_VERSION OR NOT ARG_SOURCES)
        message(FATAL_ERROR "qb_add_block_plugin(${target}): VERSION and SOURCES are required")
    endif()
    qb_add_module(${target} ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target}-${ARG_VERSION})
    target_link_libraries(${target} PRIVATE WeftBlockPlugin WeftCore ${ARG_LIBS})
endfunction()

# A GoogleTest executable run under ctest. Every test gets a timeout so that a
# deadlock fails the run instead of hanging it.
#   qb_add_gtest(<target> SOURCES <files...> LIBS <libs...> [TIMEOUT <s>])
function(qb_add_gtest target)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
    gtest_discover_tests(${target}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        DISCOVERY_TIMEOUT 60)
endfunction()

# Libraries that the tests of a folder build and load at run time (test
# plug-ins, binding modules): every <folder>/fixtures/<name>/ with a
# CMakeLists.txt is added. A macro, so that what a fixture hands back with
# PARENT_SCOPE reaches the caller.
macro(qb_add_test_fixtures folder)
    file(GLOB _qb_fixtures CONFIGURE_DEPENDS ${folder}/fixtures/*/CMakeLists.txt)
    foreach(_qb_fixture ${_qb_fixtures})
        get_filename_component(_qb_fixture_dir ${_qb_fixture} DIRECTORY)
        add_subdirectory(${_qb_fixture_dir})
    endforeach()
endmacro()
