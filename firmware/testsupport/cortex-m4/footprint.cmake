# Measures the fixed-point library for the benchmarks' footprint report and
# writes one "<key> <value>" line each to OUT:
#   rom_library   text + data of the Cortex-M4 archive, bytes
#   rom_image     text + data of the end-to-end image, bytes
#   stack_frame   the largest frame of any library function (-fstack-usage)
#   stack_depth   the deepest chain of frames of the call graph (-fcallgraph-info)
#   stack_function  the function that chain starts from
#   instructions_per_call  host instructions per VltnAlgoAGM_Process_r call
#   calls         the calls measured
#   cmake -DSIZE=<arm-none-eabi-size> -DARCHIVE=<lib.a> -DIMAGE=<program.elf>
#         -DFRAMES=<folder of .su and .ci files> -DVALGRIND=<valgrind>
#         -DHOST_PROGRAM=<host end-to-end program> -DOUT=<file> -P footprint.cmake
cmake_minimum_required(VERSION 3.25)

set(report "")

# text + data of the "TOTALS" line (archive, -t) or of the one line (image).
function(rom_of file result)
    execute_process(COMMAND ${SIZE} -t ${file} RESULT_VARIABLE code OUTPUT_VARIABLE text
                    ERROR_VARIABLE errors)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${SIZE} ${file} failed: ${errors}")
    endif()
    string(REGEX MATCH "\n *([0-9]+)[ \t]+([0-9]+)[ \t]+[0-9]+[ \t]+[0-9]+[ \t]+[0-9a-f]+[ \t]+\\(TOTALS\\)"
           totals "${text}")
    if(NOT totals)
        message(FATAL_ERROR "no totals in the output of ${SIZE} ${file}:\n${text}")
    endif()
    math(EXPR rom "${CMAKE_MATCH_1} + ${CMAKE_MATCH_2}")
    set(${result} ${rom} PARENT_SCOPE)
endfunction()

if(NOT SIZE OR SIZE MATCHES "NOTFOUND$")
    message(FATAL_ERROR "arm-none-eabi-size is needed for the footprint report")
endif()
rom_of(${ARCHIVE} rom_library)
rom_of(${IMAGE} rom_image)
string(APPEND report "rom_library ${rom_library}\nrom_image ${rom_image}\n")

# Lines "file:line:column:function<TAB>bytes<TAB>kind".
file(GLOB_RECURSE frame_files ${FRAMES}/*.su)
if(NOT frame_files)
    message(FATAL_ERROR "no .su files under ${FRAMES}: is the library built with -fstack-usage?")
endif()
set(stack 0)
set(stack_function "")
foreach(frame_file IN LISTS frame_files)
    file(STRINGS ${frame_file} lines)
    foreach(line IN LISTS lines)
        if(line MATCHES ":([A-Za-z0-9_]+)\t([0-9]+)\t")
            if(CMAKE_MATCH_2 GREATER stack)
                set(stack ${CMAKE_MATCH_2})
                set(stack_function ${CMAKE_MATCH_1})
            endif()
        endif()
    endforeach()
endforeach()
string(APPEND report "stack_frame ${stack}\n")

# The call graphs: nodes 'title: "f" label: "f\n<place>\n<n> bytes (static)"',
# edges 'sourcename: "f" targetname: "g"'. Functions outside the library
# (the run-time helpers) count nothing.
file(GLOB_RECURSE graph_files ${FRAMES}/*.ci)
set(functions "")
foreach(graph_file IN LISTS graph_files)
    file(STRINGS ${graph_file} lines)
    foreach(line IN LISTS lines)
        if(line MATCHES "^node: { title: \"([^\"]+)\" label: \"[^\"]*\\\\n([0-9]+) bytes")
            set_property(GLOBAL PROPERTY "frame:${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
            list(APPEND functions ${CMAKE_MATCH_1})
        elseif(line MATCHES "^edge: { sourcename: \"([^\"]+)\" targetname: \"([^\"]+)\"")
            set_property(GLOBAL APPEND PROPERTY "calls:${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
        endif()
    endforeach()
endforeach()
if(NOT functions)
    message(FATAL_ERROR "no call graph under ${FRAMES}: is the library built with "
                        "-fcallgraph-info=su?")
endif()

# The frame of f and the deepest of its callees', remembered; a call back
# into a function on the way (recursion, none is expected) ends the chain.
function(depth_of f result)
    get_property(known GLOBAL PROPERTY "depth:${f}" SET)
    if(known)
        get_property(depth GLOBAL PROPERTY "depth:${f}")
        set(${result} ${depth} PARENT_SCOPE)
        return()
    endif()
    get_property(frame GLOBAL PROPERTY "frame:${f}")
    if(NOT frame)
        set(frame 0)
    endif()
    set_property(GLOBAL PROPERTY "depth:${f}" ${frame})
    get_property(callees GLOBAL PROPERTY "calls:${f}")
    set(deepest 0)
    foreach(callee IN LISTS callees)
        depth_of(${callee} callee_depth)
        if(callee_depth GREATER deepest)
            set(deepest ${callee_depth})
        endif()
    endforeach()
    math(EXPR depth "${frame} + ${deepest}")
    set_property(GLOBAL PROPERTY "depth:${f}" ${depth})
    set(${result} ${depth} PARENT_SCOPE)
endfunction()

set(stack_depth 0)
foreach(f IN LISTS functions)
    depth_of(${f} depth)
    if(depth GREATER stack_depth)
        set(stack_depth ${depth})
        set(stack_function ${f})
    endif()
endforeach()
string(APPEND report "stack_depth ${stack_depth}\nstack_function ${stack_function}\n")

if(VALGRIND AND NOT VALGRIND MATCHES "NOTFOUND$")
    get_filename_component(folder ${OUT} DIRECTORY)
    set(profile ${folder}/callgrind.agm.out)
    execute_process(
        COMMAND ${VALGRIND} --tool=callgrind --callgrind-out-file=${profile}
                --toggle-collect=VltnAlgoAGM_Process_r ${HOST_PROGRAM}
        RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "callgrind of ${HOST_PROGRAM} failed: ${errors}")
    endif()
    file(STRINGS ${profile} totals REGEX "^(summary|totals):")
    list(GET totals 0 total_line)
    string(REGEX MATCH "[0-9]+" instructions "${total_line}")
    # One line a call after the title line.
    string(REGEX MATCHALL "\n" lines "${printed}")
    list(LENGTH lines calls)
    math(EXPR calls "${calls} - 1")
    math(EXPR per_call "${instructions} / ${calls}")
    string(APPEND report "instructions_per_call ${per_call}\ncalls ${calls}\n")
else()
    message(STATUS "valgrind not found: no instruction counts in the footprint report")
endif()

file(WRITE ${OUT} "${report}")
message(STATUS "footprint:\n${report}")
