// Loading Lua chunks from source text only. Lua 5.1 runs precompiled chunks
// without verifying them, and a crafted one reaches any memory of the
// process; so the engine's own code and functions, and every loader that
// scripts can call (loadstring, load, loadfile, dofile, require), refuse them.
// A file those loaders read while a trusted project's code files are tracked
// is checked on the bytes read (Util::System::CodeTrust::checkReached): the
// first load records it, a changed one is refused with an error naming it.
// So is a native library of the project's folder that require finds along
// package.cpath or package.loadlib opens, with the libraries it brings,
// each hashed from the descriptor it then loads from, and so is what such a
// library opens itself with dlopen.
// The Lua engine and the Lua blocks both load through these.
#pragma once

#include <lua.hpp>

#include <cstddef>

namespace Util
{
namespace Scripting
{
namespace LuaChunks
{

// What a refused chunk reports.
extern const char* const PrecompiledRefused;

// luaL_loadbuffer for source text; a precompiled chunk leaves the message
// on the stack and gives LUA_ERRSYNTAX.
int loadBuffer(lua_State* state, const char* data, std::size_t size, const char* name);

// Replaces the standard library's loaders with ones that refuse precompiled
// chunks and check native libraries as above; to be called after the
// standard libraries are open.
void replaceLoaders(lua_State* state);

} // namespace LuaChunks
} // namespace Scripting
} // namespace Util
