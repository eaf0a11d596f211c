#include "Util/Scripting/LuaChunks.h"

#include "LuaSupport.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/Sha256.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace Util
{
namespace Scripting
{
namespace LuaChunks
{

const char* const PrecompiledRefused = "precompiled chunks are not accepted, only Lua source text";

namespace
{

bool isPrecompiled(const char* data, std::size_t size)
{
    return size > 0 && data[0] == LUA_SIGNATURE[0];
}

// The results of loadstring, load and loadfile: the chunk, or nil and the message.
int loadResult(lua_State* state, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// The whole file, as luaL_loadfile reads it; the name is as Lua's messages
// give it.
int loadFile(lua_State* state, const char* path)
{
    const std::string shown = path ? path : "stdin";
    const std::string chunkName = path ? "@" + shown : "=stdin";
    FILE* file = path ? std::fopen(path, "r") : stdin;
    if (!file)
    {
        lua_pushfstring(state, "cannot open %s: %s", shown.c_str(), std::strerror(errno));
        return LUA_ERRFILE;
    }
    std::string text;
    char buffer[BUFSIZ];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    const int readError = std::ferror(file) ? errno : 0;
    if (path)
        std::fclose(file);
    else
        std::clearerr(file);
    if (readError != 0)
    {
        lua_pushfstring(state, "cannot read %s: %s", shown.c_str(), std::strerror(readError));
        return LUA_ERRFILE;
    }
    // A file of a trusted project runs as the trust first saw it, on the
    // very bytes read here.
    if (path)
        try
        {
            Util::System::CodeTrust::checkReached(path, Util::System::Sha256::of(text));
        }
        catch (const Poco::Exception& e)
        {
            lua_pushstring(state, e.message().c_str());
            return LUA_ERRFILE;
        }
    // A first line starting with '#' ("#!/usr/bin/lua") is skipped; its line
    // end stays so that line numbers are right.
    std::size_t start = 0;
    std::size_t body = 0;
    if (!text.empty() && text[0] == '#')
    {
        start = std::min(text.find('\n'), text.size());
        body = std::min(start + 1, text.size());
    }
    if (isPrecompiled(text.data() + body, text.size() - body))
    {
        lua_pushfstring(state, "%s: %s", shown.c_str(), PrecompiledRefused);
        return LUA_ERRSYNTAX;
    }
    return loadBuffer(state, text.data() + start, text.size() - start, chunkName.c_str());
}

int loadString(lua_State* state)
{
    std::size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const char* name = luaL_optstring(state, 2, text);
    return loadResult(state, loadBuffer(state, text, size, name));
}

// The pieces of a chunk come from a Lua function, as the standard load takes them.
struct FunctionReader
{
    bool started = false;
    bool precompiled = false;
};

const char* readPiece(lua_State* state, void* data, std::size_t* size)
{
    FunctionReader& reader = *static_cast<FunctionReader*>(data);
    luaL_checkstack(state, 2, "too many nested functions");
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1))
    {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(state, -1))
        luaL_error(state, "reader function must return a string");
    // The piece stays alive in slot 3 until the next one replaces it.
    lua_replace(state, 3);
    const char* piece = lua_tolstring(state, 3, size);
    if (!reader.started && *size > 0)
    {
        reader.started = true;
        if (isPrecompiled(piece, *size))
        {
            // Ends the chunk before the interpreter sees its first byte.
            reader.precompiled = true;
            *size = 0;
            return nullptr;
        }
    }
    return piece;
}

int loadFunction(lua_State* state)
{
    const char* name = luaL_optstring(state, 2, "=(load)");
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_settop(state, 3);
    FunctionReader reader;
    int status = lua_load(state, &readPiece, &reader, name);
    if (status == 0 && reader.precompiled)
    {
        lua_pop(state, 1);
        lua_pushstring(state, PrecompiledRefused);
        status = LUA_ERRSYNTAX;
    }
    return loadResult(state, status);
}

int loadFileFunction(lua_State* state)
{
    const char* path = luaL_optstring(state, 1, nullptr);
    return loadResult(state, loadFile(state, path));
}

int doFile(lua_State* state)
{
    const char* path = luaL_optstring(state, 1, nullptr);
    const int before = lua_gettop(state);
    if (loadFile(state, path) != 0)
        return lua_error(state);
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - before;
}

// The first readable file along the templates of package.<field> for the
// module, its '.' read as '/'; empty when there is none, with the files
// tried pushed as Lua's own searchers tell them (the package table is the
// searcher's upvalue).
std::string findFile(lua_State* state, const std::string& module, const char* field)
{
    lua_getfield(state, lua_upvalueindex(1), field);
    const char* path = lua_tostring(state, -1);
    if (!path)
        luaL_error(state, "'package.%s' must be a string", field);
    const std::string templates = path;
    lua_pop(state, 1);
    std::string name = module;
    std::replace(name.begin(), name.end(), '.', '/');
    std::string notFound;
    std::size_t start = 0;
    while (start <= templates.size())
    {
        std::size_t end = templates.find(';', start);
        if (end == std::string::npos)
            end = templates.size();
        std::string file = templates.substr(start, end - start);
        start = end + 1;
        if (file.empty())
            continue;
        for (std::size_t mark = file.find('?'); mark != std::string::npos;
             mark = file.find('?', mark + name.size()))
            file.replace(mark, 1, name);
        if (FILE* readable = std::fopen(file.c_str(), "r"))
        {
            std::fclose(readable);
            return file;
        }
        notFound += "\n\tno file '" + file + "'";
    }
    lua_pushlstring(state, notFound.data(), notFound.size());
    return std::string();
}

// Raises the error of a module whose file does not load, with the reason on
// the stack's top.
int loadFailed(lua_State* state, const std::string& module, const std::string& file)
{
    return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s", module.c_str(),
                      file.c_str(), lua_tostring(state, -1));
}

// The searcher of require for Lua files, along package.path.
int searchLuaFile(lua_State* state)
{
    const std::string module = luaL_checkstring(state, 1);
    const std::string file = findFile(state, module, "path");
    if (!file.empty() && loadFile(state, file.c_str()) != 0)
        return loadFailed(state, module, file);
    return 1;
}

// Native libraries scripts load stay loaded until their state closes, each
// once, as Lua keeps them: a registry entry per path holds the library.
const char* const LibraryMetatable = "Util.Scripting.LuaChunks.library";
const char* const LibraryKeyPrefix = "Util.Scripting.LuaChunks.library:";

int closeLibrary(lua_State* state)
{
    auto** library = static_cast<Util::System::DynamicLibrary**>(lua_touserdata(state, 1));
    delete *library;
    *library = nullptr;
    return 0;
}

enum class NativeLoad
{
    Loaded,
    NoLibrary,
    NoFunction,
};

// Pushes the function symbol of the library at path, or the message. The
// library loads as the trust checks it: one of a trusted project's folder,
// and the libraries it brings, only as the trust first saw them, hashed
// from the very descriptors they load from.
NativeLoad loadNative(lua_State* state, const std::string& path, const std::string& symbol)
{
    const std::string key = LibraryKeyPrefix + path;
    lua_getfield(state, LUA_REGISTRYINDEX, key.c_str());
    auto** library = static_cast<Util::System::DynamicLibrary**>(lua_touserdata(state, -1));
    if (!library)
    {
        lua_pop(state, 1);
        // Made before the library loads, so that the state closes it after
        // whatever the library's functions make.
        library = static_cast<Util::System::DynamicLibrary**>(
            lua_newuserdata(state, sizeof(Util::System::DynamicLibrary*)));
        *library = nullptr;
        luaL_getmetatable(state, LibraryMetatable);
        lua_setmetatable(state, -2);
        lua_pushvalue(state, -1);
        lua_setfield(state, LUA_REGISTRYINDEX, key.c_str());
    }
    if (!*library)
        try
        {
            *library =
                new Util::System::DynamicLibrary(path, Util::System::DynamicLibrary::ReachedFiles);
        }
        catch (const Poco::Exception& e)
        {
            const std::string message = Util::System::messageOf(e);
            lua_pushlstring(state, message.data(), message.size());
            return NativeLoad::NoLibrary;
        }
    if (!(*library)->hasSymbol(symbol))
    {
        lua_pushfstring(state, "%s: undefined symbol: %s", path.c_str(), symbol.c_str());
        return NativeLoad::NoFunction;
    }
    lua_pushcfunction(state, reinterpret_cast<lua_CFunction>((*library)->getSymbol(symbol)));
    return NativeLoad::Loaded;
}

// "luaopen_" and the module's name after any '-', its '.' read as '_'.
std::string entryPointOf(const std::string& module)
{
    const std::size_t mark = module.find('-');
    std::string name = mark == std::string::npos ? module : module.substr(mark + 1);
    std::replace(name.begin(), name.end(), '.', '_');
    return "luaopen_" + name;
}

// The searcher of require for native modules, along package.cpath.
int searchNativeModule(lua_State* state)
{
    const std::string module = luaL_checkstring(state, 1);
    const std::string file = findFile(state, module, "cpath");
    if (!file.empty() && loadNative(state, file, entryPointOf(module)) != NativeLoad::Loaded)
        return loadFailed(state, module, file);
    return 1;
}

// The all-in-one searcher: "a.b" from the library of "a" along package.cpath.
int searchNativeRoot(lua_State* state)
{
    const std::string module = luaL_checkstring(state, 1);
    const std::size_t dot = module.find('.');
    if (dot == std::string::npos)
        return 0;
    const std::string file = findFile(state, module.substr(0, dot), "cpath");
    if (file.empty())
        return 1;
    const NativeLoad loaded = loadNative(state, file, entryPointOf(module));
    if (loaded == NativeLoad::NoLibrary)
        return loadFailed(state, module, file);
    if (loaded == NativeLoad::NoFunction)
        lua_pushfstring(state, "\n\tno module '%s' in file '%s'", module.c_str(), file.c_str());
    return 1;
}

// package.loadlib: the function, or nil, the message and "open" or "init".
int loadLibrary(lua_State* state)
{
    const std::string path = luaL_checkstring(state, 1);
    const std::string symbol = luaL_checkstring(state, 2);
    const NativeLoad loaded = loadNative(state, path, symbol);
    if (loaded == NativeLoad::Loaded)
        return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    lua_pushstring(state, loaded == NativeLoad::NoLibrary ? "open" : "init");
    return 3;
}

} // namespace

int loadBuffer(lua_State* state, const char* data, std::size_t size, const char* name)
{
    if (isPrecompiled(data, size))
    {
        lua_pushstring(state, PrecompiledRefused);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, data, size, name);
}

void replaceLoaders(lua_State* state)
{
    const std::pair<const char*, lua_CFunction> globals[] = {
        {"loadstring", &LuaSupport::protect<&loadString>},
        {"load", &LuaSupport::protect<&loadFunction>},
        {"loadfile", &LuaSupport::protect<&loadFileFunction>},
        {"dofile", &LuaSupport::protect<&doFile>},
    };
    for (const auto& global : globals)
    {
        lua_pushcfunction(state, global.second);
        lua_setfield(state, LUA_GLOBALSINDEX, global.first);
    }

    luaL_newmetatable(state, LibraryMetatable);
    lua_pushcfunction(state, &LuaSupport::protect<&closeLibrary>);
    lua_setfield(state, -2, "__gc");
    lua_pop(state, 1);

    // After the preload searcher, require's own: Lua files, native modules
    // and the all-in-one native libraries.
    lua_getfield(state, LUA_GLOBALSINDEX, "package");
    lua_pushcfunction(state, &LuaSupport::protect<&loadLibrary>);
    lua_setfield(state, -2, "loadlib");
    lua_getfield(state, -1, "loaders");
    const lua_CFunction searchers[] = {
        &LuaSupport::protect<&searchLuaFile>,
        &LuaSupport::protect<&searchNativeModule>,
        &LuaSupport::protect<&searchNativeRoot>,
    };
    for (int i = 0; i < 3; ++i)
    {
        lua_pushvalue(state, -2);
        lua_pushcclosure(state, searchers[i], 1);
        lua_rawseti(state, -2, i + 2);
    }
    lua_pop(state, 2);
}

} // namespace LuaChunks
} // namespace Scripting
} // namespace Util
