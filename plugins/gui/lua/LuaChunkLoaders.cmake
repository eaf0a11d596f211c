# The loaders of Lua chunks scripts call (loadfile, dofile, require), shared
# by the Lua script engine and the Lua blocks: source text only, and files of
# a trusted project checked as they load. Included by both folders, as the
# race build has the blocks without the engine.
if(NOT TARGET LuaChunkLoaders)
    add_library(LuaChunkLoaders OBJECT ${CMAKE_CURRENT_LIST_DIR}/src/LuaChunks.cpp)
    target_include_directories(LuaChunkLoaders PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include
                                               PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src)
    target_link_libraries(LuaChunkLoaders PUBLIC WeftCore PkgConfig::LUA51)
    target_compile_options(LuaChunkLoaders PRIVATE -fno-gnu-unique)
endif()
