# The functions that build on the sensor-hub framework (plugins/blocks/hub/).
# They read the framework's folder and its lists of configured sources from
# properties of the HubFramework target, so a family's folder may be added
# in any order after plugins/blocks/hub.

# One sensor-type table per hub build, from one source: a build links exactly
# one (the Hubline plug-ins link theirs in place of the KX5170's).
#   hub_add_sensor_types(<target> <variant or "">)
function(hub_add_sensor_types target variant)
    get_target_property(_hub_dir HubFramework HUB_SOURCE_DIR)
    add_library(${target} STATIC ${_hub_dir}/catalogue/table/sensor_types.c)
    set_target_properties(${target} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
    target_include_directories(${target} PUBLIC ${_hub_dir}/catalogue/include)
    if(variant)
        target_compile_definitions(${target} PRIVATE HUB_SENSOR_TABLE_${variant})
    endif()
endfunction()

# The sensor-hub framework for one device plug-in: a static block library
# <target> of the framework's sources that read the plug-in's configuration,
# compiled with that plug-in's generated Hub/PluginConfig.h (public to
# <target>'s users), over HubFramework. Every plug-in on the framework makes
# its block library with it; nothing else compiles those sources.
#   hub_add_plugin_framework(<target>
#       NAME <plug-in name> VERSION <version> BUILD_DATE <text>
#       CHIP <chip name in SDK folders and messages> PIN_SUFFIX <pin type suffix>
#       FIRST_SENSOR_ID <id> LAST_SENSOR_ID <id> SENSOR_TYPES <sensor-type table>
#       [KX51XX]                      also the KX51xx device block and client
#                                     (BlockKX51xx, DeviceClientKx51xx; they need
#                                     the CONSTANTS kx51xxImageKinds and
#                                     kx51xxStartRetries)
#       [CONSTANTS <name> <value>...] more Hub::Config constants, each an
#                                     "inline constexpr auto" (a C++ expression:
#                                     a text as [["text"]])
#       [DEFINES <macro>[=<value>]...] more macros of Hub/PluginConfig.h
#       [SOURCES <files...>]          the plug-in's own sources that need it
#       [LIBS <libs...>])
# The name, version and build date are the plug-in's metadata; the pin type
# suffix (such as kx5170_3_1_0) keeps pins of different plug-ins from linking;
# the sensor ids are those the device block routes. Two libraries of this
# function define the same classes: a program links at most one.
function(hub_add_plugin_framework target)
    cmake_parse_arguments(ARG "KX51XX"
        "NAME;VERSION;BUILD_DATE;CHIP;PIN_SUFFIX;FIRST_SENSOR_ID;LAST_SENSOR_ID;SENSOR_TYPES"
        "CONSTANTS;DEFINES;SOURCES;LIBS" ${ARGN})
    foreach(_key NAME VERSION BUILD_DATE CHIP PIN_SUFFIX FIRST_SENSOR_ID LAST_SENSOR_ID SENSOR_TYPES)
        if("${ARG_${_key}}" STREQUAL "")
            message(FATAL_ERROR "hub_add_plugin_framework(${target}): ${_key} is required")
        endif()
    endforeach()
    list(LENGTH ARG_CONSTANTS _count)
    math(EXPR _odd "${_count} % 2")
    if(_odd)
        message(FATAL_ERROR "hub_add_plugin_framework(${target}): CONSTANTS come in name-value pairs")
    endif()

    # Hub/PluginConfig.h from the template's @HUB_...@ names.
    set(HUB_PLUGIN_NAME ${ARG_NAME})
    set(HUB_PLUGIN_VERSION ${ARG_VERSION})
    set(HUB_PLUGIN_BUILD_DATE ${ARG_BUILD_DATE})
    set(HUB_CHIP_NAME ${ARG_CHIP})
    set(HUB_PIN_TYPE_SUFFIX ${ARG_PIN_SUFFIX})
    set(HUB_FIRST_SENSOR_ID ${ARG_FIRST_SENSOR_ID})
    set(HUB_LAST_SENSOR_ID ${ARG_LAST_SENSOR_ID})
    set(HUB_CONFIG_CONSTANTS "")
    while(ARG_CONSTANTS)
        list(POP_FRONT ARG_CONSTANTS _name _value)
        string(APPEND HUB_CONFIG_CONSTANTS "inline constexpr auto ${_name} = ${_value};\n")
    endwhile()
    set(HUB_CONFIG_DEFINES "")
    foreach(_define ${ARG_DEFINES})
        string(REGEX REPLACE "^([^=]*)=" "\\1 " _define "${_define}")
        string(APPEND HUB_CONFIG_DEFINES "#define ${_define}\n")
    endforeach()
    get_target_property(_hub_dir HubFramework HUB_SOURCE_DIR)
    set(_config_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-config)
    configure_file(${_hub_dir}/config/PluginConfig.h.in ${_config_dir}/Hub/PluginConfig.h @ONLY)

    get_target_property(_sources HubFramework HUB_CONFIGURED_SOURCES)
    if(ARG_KX51XX)
        get_target_property(_kx51xx HubFramework HUB_KX51XX_CONFIGURED_SOURCES)
        list(APPEND _sources ${_kx51xx})
    endif()
    qb_add_block_library(${target} SOURCES ${_sources} ${ARG_SOURCES}
        LIBS HubFramework ${ARG_SENSOR_TYPES} ${ARG_LIBS})
    target_include_directories(${target} PUBLIC ${_config_dir})
    set_property(GLOBAL APPEND PROPERTY HUB_CHIP_BLOCK_LIBRARIES ${target})
endfunction()

# Writes <file>: a line "chip-blocks <library>" for each library of
# hub_add_plugin_framework, then "target <name> <source folder> <linked
# targets...>" for every target of the build, for the hub structure check.
# Called once every folder is read (cmake_language(DEFER)).
function(hub_write_link_list file)
    get_property(_libraries GLOBAL PROPERTY HUB_CHIP_BLOCK_LIBRARIES)
    set(_text "")
    foreach(_library ${_libraries})
        string(APPEND _text "chip-blocks ${_library}\n")
    endforeach()
    set(_folders ${CMAKE_SOURCE_DIR})
    while(_folders)
        list(POP_FRONT _folders _folder)
        get_property(_subfolders DIRECTORY ${_folder} PROPERTY SUBDIRECTORIES)
        list(APPEND _folders ${_subfolders})
        get_property(_targets DIRECTORY ${_folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(_target ${_targets})
            get_target_property(_type ${_target} TYPE)
            set(_links)
            if(NOT _type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(_links ${_target} LINK_LIBRARIES)
            endif()
            get_target_property(_interface ${_target} INTERFACE_LINK_LIBRARIES)
            set(_linked)
            foreach(_link ${_links} ${_interface})
                if(TARGET ${_link})
                    list(APPEND _linked ${_link})
                endif()
            endforeach()
            file(RELATIVE_PATH _where ${CMAKE_SOURCE_DIR} ${_folder})
            list(JOIN _linked " " _linked)
            string(APPEND _text "target ${_target} ${_where}/ ${_linked}\n")
        endforeach()
    endwhile()
    file(WRITE ${file} "${_text}")
endfunction()
