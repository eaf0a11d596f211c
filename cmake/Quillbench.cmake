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

# Precompiled headers. Most of a small block source's compile time goes into
# parsing Eigen and the engine's headers, and most of a GUI test's into Qt,
# GoogleTest and the element model: each group parses them once, in a host
# target, and its targets reuse the result. GCC takes a precompiled header only
# into a compile with the same code-generation flags and checks only some of
# them (not the symbol visibility), so a host is built exactly like the targets
# that reuse it; one it refuses is reported (-Winvalid-pch) and its headers
# are parsed as text. QB_PCH=OFF builds without them.

# Test programs are compiled without optimisation: test code gains nothing
# from it, and -O1 costs a third more compile time than -O0 (-O2 a fifth
# more again). The code under test keeps its own flags in its libraries and
# plug-ins.
set(QB_TEST_OPTIMIZATION -O0)

# A target that only builds a precompiled header of <headers> for others: like
# a test program (-fPIE, QB_TEST_OPTIMIZATION) with PROGRAM, like a benchmark (-fPIE) with
# BENCHMARK, like a plain static library (-fPIC) with LIBRARY, otherwise like
# a block plug-in (-fPIC, -fno-gnu-unique). LIBS give it the include folders
# and definitions of the targets that reuse it.
#   qb_add_pch_host(<target> [PROGRAM|BENCHMARK|LIBRARY] HEADERS <headers...> LIBS <libs...>)
function(qb_add_pch_host target)
    cmake_parse_arguments(ARG "PROGRAM;BENCHMARK;LIBRARY" "" "HEADERS;LIBS" ${ARGN})
    if(NOT QB_PCH)
        return()
    endif()
    set(_qb_source ${CMAKE_BINARY_DIR}/pch/${target}.cpp)
    file(CONFIGURE OUTPUT ${_qb_source} CONTENT "// Builds the precompiled header of ${target}.\n")
    add_library(${target} OBJECT ${_qb_source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    if(ARG_PROGRAM OR ARG_BENCHMARK)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${target} PRIVATE -fPIE)
        if(ARG_PROGRAM)
            target_compile_options(${target} PRIVATE ${QB_TEST_OPTIMIZATION})
        endif()
    elseif(NOT ARG_LIBRARY)
        target_compile_options(${target} PRIVATE -fno-gnu-unique)
    endif()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

# <target> compiles with the precompiled header of <host>.
function(qb_reuse_pch target host)
    if(QB_PCH)
        target_precompile_headers(${target} REUSE_FROM ${host})
    endif()
endfunction()

# Libraries of several sources compile as unity builds: eight sources per
# unit by default, which halves the compiler time of one unit per source
# (parsing the same headers again is most of a small source's time). Names
# in a source's anonymous namespace (and file-scope statics) therefore meet
# those of the target's other sources: keep them apart within the target.
# QB_UNITY_LIBRARIES=OFF compiles one unit per source.
#   qb_unity_library(<target> [BATCH <sources per unit>])
option(QB_UNITY_LIBRARIES "Compile the libraries of several sources as unity builds" ON)
function(qb_unity_library target)
    cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
    if(NOT ARG_BATCH)
        set(ARG_BATCH 8)
    endif()
    if(QB_UNITY_LIBRARIES)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
    endif()
endfunction()

# A static library of the GUI layer (panels, dock widgets, their test
# support): a unity build with the precompiled header of Qt's widgets and
# the GUI core's panel and element headers (QbGuiPch).
function(qb_gui_library target)
    qb_unity_library(${target})
    qb_reuse_pch(${target} QbGuiPch)
endfunction()

# Sets <out> to every target whose usage requirements (definitions, include
# folders) reach <target>: those it links, and those they link publicly, as
# far as they are defined yet.
function(qb_link_closure target out)
    set(_qb_seen ${${out}})
    set(_qb_property INTERFACE_LINK_LIBRARIES)
    if(NOT _qb_seen)
        set(_qb_property LINK_LIBRARIES)
    endif()
    get_target_property(_qb_libraries ${target} ${_qb_property})
    foreach(_qb_library ${_qb_libraries})
        if(TARGET ${_qb_library} AND NOT _qb_library IN_LIST _qb_seen)
            list(APPEND _qb_seen ${_qb_library})
            qb_link_closure(${_qb_library} _qb_seen)
        endif()
    endforeach()
    set(${out} ${_qb_seen} PARENT_SCOPE)
endfunction()

# The folder of what every binding module shares (common.i and its parts).
set(QB_BINDINGS_COMMON_DIR ${CMAKE_CURRENT_LIST_DIR}/../bindings/common)

# A Lua binding module <name>_lua in build/bin: SWIG generates the wrapper from
# the interface file (default <name>.i beside the caller) with the shared
# pieces on its search path, keeping the flat <Class>_<member> names; it links
# Debian's C++ build of Lua and the shared WeftCore plus LIBS, so that module
# and application share the engine's singletons. <name>_LUA_WRAPPER names the
# generated source for a second build of it (a sanitised test copy). With
# NO_MODULE only the source is made, for a library of the caller's folder
# that compiles it in and links Lua and WeftCore itself.
#   qb_add_lua_binding(<name> [INTERFACE <file.i>] [LIBS <libs...>] [NO_MODULE])
function(qb_add_lua_binding name)
    cmake_parse_arguments(ARG "NO_MODULE" "INTERFACE" "LIBS" ${ARGN})
    if(NOT ARG_INTERFACE)
        set(ARG_INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/${name}.i)
    endif()
    find_program(SWIG_EXECUTABLE swig REQUIRED)
    if(NOT TARGET PkgConfig::LUA51)
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1-c++)
    endif()
    set(_qb_wrapper ${CMAKE_CURRENT_BINARY_DIR}/${name}LUA_wrap.cxx)
    add_custom_command(
        OUTPUT ${_qb_wrapper}
        COMMAND ${SWIG_EXECUTABLE} -c++ -lua -I${QB_BINDINGS_COMMON_DIR} -MMD -MF ${_qb_wrapper}.d
                -o ${_qb_wrapper} ${ARG_INTERFACE}
        DEPFILE ${_qb_wrapper}.d
        DEPENDS ${ARG_INTERFACE}
        COMMENT "Generating the ${name} Lua module"
        VERBATIM)
    set(${name}_LUA_WRAPPER ${_qb_wrapper} PARENT_SCOPE)
    if(ARG_NO_MODULE)
        set_source_files_properties(${_qb_wrapper} PROPERTIES
            COMPILE_DEFINITIONS GCC_HASCLASSVISIBILITY COMPILE_OPTIONS -w
            INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/plugins/gui/lua/include)
        return()
    endif()
    qb_add_module(${name}_lua ${_qb_wrapper})
    qb_lua_binding_flags(${name}_lua ${ARG_LIBS})
endfunction()

# Compile and link settings of a binding module built from a generated wrapper.
function(qb_lua_binding_flags target)
    # Exports luaopen_<name> from a library built with hidden symbols.
    target_compile_definitions(${target} PRIVATE GCC_HASCLASSVISIBILITY)
    # Generated code: its warnings are SWIG's.
    target_compile_options(${target} PRIVATE -w)
    target_link_libraries(${target} PRIVATE PkgConfig::LUA51 WeftCore ${ARGN})
    # The Lua engine's header that tells the runtime's objects from other userdata.
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/plugins/gui/lua/include)
endfunction()

# A block plug-in library on the common frame: <target>-<version> plus our
# suffix in build/bin (a test fixture's: in QB_TEST_PLUGIN_DIR), the file name
# the plug-in manager looks for. It links only WeftCore at run time; LIBS are
# static helpers compiled into it.
# HELP names the family's help sources (see qb_add_help_document).
#   qb_add_block_plugin(<target> VERSION <v> SOURCES <files...> [LIBS <libs...>] [HELP <sources...>])
function(qb_add_block_plugin target)
    cmake_parse_arguments(ARG "" "VERSION" "SOURCES;LIBS;HELP" ${ARGN})
    if(NOT ARG_VERSION OR NOT ARG_SOURCES)
        message(FATAL_ERROR "qb_add_block_plugin(${target}): VERSION and SOURCES are required")
    endif()
    qb_add_module(${target} ${ARG_SOURCES})
    qb_unity_library(${target})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target}-${ARG_VERSION})
    target_link_libraries(${target} PRIVATE WeftBlockPlugin WeftCore ${ARG_LIBS})
    qb_reuse_pch(${target} QbBlockPch)
    if(ARG_HELP)
        qb_add_help_document(${target} filter ${ARG_HELP})
    endif()
    qb_ship_plugin(${target})
endfunction()

# Records a plug-in the application folder ships (not a test's), so that the
# target QuillbenchPlugins builds them all.
function(qb_ship_plugin target)
    string(FIND "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}" "${QB_TEST_PLUGIN_DIR}" _qb_at)
    if(NOT _qb_at EQUAL 0 OR "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}" STREQUAL "")
        set_property(GLOBAL APPEND PROPERTY QB_SHIPPED_PLUGINS ${target})
    endif()
endfunction()

# The help document of a plug-in, build/bin/help/<library file stem>.xml where
# the help engine looks, written from the family's readable help sources
# (TOML files, relative to the calling folder) whenever one changes.
# kind: filter for block plug-ins, panel for panel plug-ins.
find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)
function(qb_add_help_document target kind)
    set(_qb_sources)
    foreach(_qb_source ${ARGN})
        get_filename_component(_qb_source ${_qb_source} ABSOLUTE)
        list(APPEND _qb_sources ${_qb_source})
    endforeach()
    get_target_property(_qb_stem ${target} OUTPUT_NAME)
    set(_qb_document ${CMAKE_BINARY_DIR}/bin/help/${_qb_stem}.xml)
    set(_qb_script ${PROJECT_SOURCE_DIR}/cmake/make_help_document.py)
    add_custom_command(OUTPUT ${_qb_document}
        COMMAND Python3::Interpreter ${_qb_script} ${kind} ${_qb_document} ${_qb_sources}
        DEPENDS ${_qb_script} ${_qb_sources}
        COMMENT "Help document ${_qb_stem}.xml" VERBATIM)
    # A source of the plug-in: built with it, compiled by nothing.
    target_sources(${target} PRIVATE ${_qb_document})
endfunction()

# A block family's blocks, built once and linked into the family's plug-ins
# and its tests: built like a plug-in (its precompiled header, and
# -fno-gnu-unique so that the plug-in unloads cleanly), with the family's
# include/ folder public. OBJECT for blocks that several plug-ins register
# again, whose objects must all be linked.
#   qb_add_block_library(<target> [OBJECT] SOURCES <files...> [LIBS <libs...>])
option(QB_UNITY_BLOCKS "Compile the block-family libraries as unity builds" ON)

function(qb_add_block_library target)
    cmake_parse_arguments(ARG "OBJECT" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "qb_add_block_library(${target}): SOURCES are required")
    endif()
    if(ARG_OBJECT)
        add_library(${target} OBJECT ${ARG_SOURCES})
    else()
        add_library(${target} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC WeftBlockPlugin WeftCore ${ARG_LIBS})
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
    qb_reuse_pch(${target} QbBlockPch)
    # Compiled in batches of eight sources per unit: half the compiler time
    # of one unit per source, even with the shared PCH. Names in a source's
    # anonymous namespace therefore meet those of its batch: keep them apart.
    if(QB_UNITY_BLOCKS)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
endfunction()

# Test programs of two or more sources (the GUI test programs too) compile as
# unity builds, by default all of a program's sources in one unit: 60% less
# compiler time than one unit per source (70% for the GUI tests, where loading
# the precompiled header is most of a small source's time), 15% less than
# eight per unit, at the price of recompiling the whole program when one
# source changes (QB_UNITY_TESTS_BATCH=8 or QB_UNITY_TESTS=OFF while working on
# one). Names in a test source's anonymous namespace meet those of the program's
# other sources: keep them apart, and put what sources share in the family's
# test header.
option(QB_UNITY_TESTS "Compile the test programs of several sources as unity builds" ON)
set(QB_UNITY_TESTS_BATCH 0 CACHE STRING "Sources per unit of a unity-built test program (0: all)")

# A GoogleTest executable run under ctest. Every test gets a timeout so that a
# deadlock fails the run instead of hanging it. A GUI test program (GUI) gets
# its main() from BenchTestSupport (one QApplication, a watchdog per test),
# moc where it declares Qt classes, and Qt's offscreen platform, so it needs
# no display. OPTIMIZED compiles the program with -O1 (and without a
# precompiled header) for tests whose own code loops long enough to matter,
# such as Eigen expressions over matrices of a billion columns.
#   qb_add_gtest(<target> SOURCES <files...> LIBS <libs...> [TIMEOUT <s>] [GUI] [OPTIMIZED]
#                [LABELS <labels...>])
function(qb_add_gtest target)
    cmake_parse_arguments(ARG "GUI;OPTIMIZED" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${target} ${ARG_SOURCES})
    if(ARG_OPTIMIZED)
        target_compile_options(${target} PRIVATE -O1)
    else()
        target_compile_options(${target} PRIVATE ${QB_TEST_OPTIMIZATION})
    endif()
    set(_qb_environment)
    set(_qb_arguments)
    if(ARG_GUI)
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} BenchTestSupport GTest::gtest)
        if(NOT ARG_OPTIMIZED)
            qb_reuse_pch(${target} QbGuiTestPch)
        endif()
        # Moc only where a test declares a Qt class of its own: the step costs
        # every test program a compiler run and a file more otherwise.
        foreach(_qb_source ${ARG_SOURCES})
            file(STRINGS ${_qb_source} _qb_qt_classes REGEX "Q_OBJECT|Q_GADGET")
            if(_qb_qt_classes)
                set_target_properties(${target} PROPERTIES AUTOMOC ON)
            endif()
        endforeach()
        set(_qb_environment ENVIRONMENT QT_QPA_PLATFORM=offscreen)
        # The watchdog speaks 10 s before ctest's timeout would.
        math(EXPR _qb_watchdog "${ARG_TIMEOUT} - 10")
        set(_qb_arguments EXTRA_ARGS --qb-watchdog=${_qb_watchdog})
    else()
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
        # The plain tests' header is built with POCO's definitions, which
        # change the standard headers: only programs on POCO can take it.
        set(_qb_closure)
        qb_link_closure(${target} _qb_closure)
        if(ARG_OPTIMIZED)
        elseif(BlockTestSupport IN_LIST ARG_LIBS)
            qb_reuse_pch(${target} QbBlockTestPch)
        elseif(Poco::Foundation IN_LIST _qb_closure)
            qb_reuse_pch(${target} QbTestPch)
        endif()
    endif()
    list(LENGTH ARG_SOURCES _qb_source_count)
    if(QB_UNITY_TESTS AND _qb_source_count GREATER 1)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QB_UNITY_TESTS_BATCH})
        # GCC reads the sources of a unit as headers, and warns of every
        # test derived from a fixture in a source's anonymous namespace.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # One more variable for a program's tests, such as a fixed time zone:
    # set QB_TEST_ENVIRONMENT_<target> to "NAME=set:value" before adding it.
    if(DEFINED QB_TEST_ENVIRONMENT_${target})
        list(APPEND _qb_environment ENVIRONMENT_MODIFICATION ${QB_TEST_ENVIRONMENT_${target}})
    endif()
    target_link_libraries(${target} PRIVATE Threads::Threads)
    if(ARG_LABELS)
        list(APPEND _qb_environment LABELS ${ARG_LABELS})
    endif()
    gtest_discover_tests(${target}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin ${_qb_arguments}
        PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${_qb_environment}
        DISCOVERY_TIMEOUT 60)
endfunction()

# GUI test programs are grouped: one program per folder (a GUI core folder,
# a GUI plug-in) runs all its test classes from one main(), which saves a
# link and a test discovery per class. ctest still lists every test on its
# own and runs it in a process of its own, under the same name as before, so
# `ctest -R <class>` runs one class and a crash fails only the test it
# happened in. <program> gets every <folder>/*Test.cpp (one class or
# behaviour group per file) at configure time, or only CLASSES (file names
# without .cpp), less EXCLUDE: a new test class dropped into the folder joins
# its program without a CMake line. What one class needs (definitions,
# dependencies, libraries, environment) is set on the program. The program is
# a unity build like the other test programs: names in one file's anonymous
# namespace must differ from those of the folder's other tests.
#   qb_add_gui_tests(<program> <folder> [CLASSES <names...>] [EXCLUDE <names...>]
#                    LIBS <libs...> [TIMEOUT <s>])
function(qb_add_gui_tests program folder)
    cmake_parse_arguments(ARG "" "TIMEOUT" "CLASSES;EXCLUDE;LIBS" ${ARGN})
    if(ARG_CLASSES)
        list(TRANSFORM ARG_CLASSES APPEND .cpp OUTPUT_VARIABLE _qb_tests)
        list(TRANSFORM _qb_tests PREPEND ${folder}/)
    else()
        file(GLOB _qb_tests CONFIGURE_DEPENDS ${folder}/*Test.cpp)
    endif()
    foreach(_qb_name ${ARG_EXCLUDE})
        list(REMOVE_ITEM _qb_tests ${folder}/${_qb_name}.cpp)
    endforeach()
    if(NOT _qb_tests)
        message(FATAL_ERROR "qb_add_gui_tests(${program}): no test class in ${folder}")
    endif()
    set(_qb_timeout)
    if(ARG_TIMEOUT)
        set(_qb_timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    qb_add_gtest(${program} SOURCES ${_qb_tests} LIBS ${ARG_LIBS} GUI ${_qb_timeout})
endfunction()

# Libraries built only for tests live in a folder of their own, never beside
# the program: the application loads every plug-in it finds beside itself.
# Tests get the folder through their layer's test support, never from the
# folder of the running program.
set(QB_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins)

# Libraries that the tests of a folder build and load at run time (test
# plug-ins, binding modules): every <folder>/fixtures/<name>/ with a
# CMakeLists.txt is added, its libraries built into QB_TEST_PLUGIN_DIR unless
# it names a folder under it. A macro, so that what a fixture hands back with
# PARENT_SCOPE reaches the caller.
macro(qb_add_test_fixtures folder)
    set(_qb_library_dir ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
    set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${QB_TEST_PLUGIN_DIR})
    file(GLOB _qb_fixtures CONFIGURE_DEPENDS ${folder}/fixtures/*/CMakeLists.txt)
    foreach(_qb_fixture ${_qb_fixtures})
        get_filename_component(_qb_fixture_dir ${_qb_fixture} DIRECTORY)
        add_subdirectory(${_qb_fixture_dir})
        qb_fixture_block_pch(${_qb_fixture_dir})
    endforeach()
    set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${_qb_library_dir})
endmacro()

# The block plug-ins a fixture folder builds (modules on the block frame,
# built like a plug-in) reuse the block plug-ins' precompiled header.
function(qb_fixture_block_pch folder)
    get_property(_qb_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_qb_target ${_qb_targets})
        get_target_property(_qb_type ${_qb_target} TYPE)
        get_target_property(_qb_options ${_qb_target} COMPILE_OPTIONS)
        get_target_property(_qb_reused ${_qb_target} PRECOMPILE_HEADERS_REUSE_FROM)
        set(_qb_closure)
        qb_link_closure(${_qb_target} _qb_closure)
        if(_qb_type STREQUAL MODULE_LIBRARY AND "-fno-gnu-unique" IN_LIST _qb_options
           AND NOT _qb_reused AND WeftBlockPlugin IN_LIST _qb_closure
           AND NOT BenchCore IN_LIST _qb_closure)
            qb_reuse_pch(${_qb_target} QbBlockPch)
        endif()
    endforeach()
endfunction()
