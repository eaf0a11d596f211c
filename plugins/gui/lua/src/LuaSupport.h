// Helpers for native code that Lua calls and for code that works on a Lua
// stack. The engine and its modules use Lua's C++ build, in which a Lua error
// is a C++ exception (a pointer to lua_longjmp) that unwinds native frames.
#pragma once

#include "Util/System/ExceptionText.h"

#include <lua.hpp>

#include <Poco/Exception.h>

#include <exception>
#include <string>

// Lua's C++ build throws a pointer to this record to raise an error. Declared
// as Lua declares it, so that handlers can tell Lua's unwinding from a native
// exception and let it pass.
struct lua_longjmp
{
    struct lua_longjmp* previous;
    luai_jmpbuf b;
    volatile int status;
};

namespace Util
{
namespace Scripting
{
namespace LuaSupport
{

// Runs a native function for Lua. A native exception must not reach Lua's own
// handlers (it would be taken for an unknown failure, without the message
// handler): it becomes a Lua error with its text. Lua errors go on unwinding.
template <lua_CFunction Function> int protect(lua_State* state)
{
    std::string message;
    try
    {
        return Function(state);
    }
    catch (lua_longjmp*)
    {
        throw;
    }
    catch (...)
    {
        message = Util::System::describeException(std::current_exception());
    }
    lua_pushlstring(state, message.data(), message.size());
    return lua_error(state);
}

// Puts the stack back to its height at construction.
class StackGuard
{
public:
    explicit StackGuard(lua_State* state) : _state(state), _top(lua_gettop(state)) {}
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    ~StackGuard() { lua_settop(_state, _top); }

    int getTop() const { return _top; }

private:
    lua_State* _state;
    int _top;
};

// The value at index as a byte string; empty when it is no string or number.
inline std::string toString(lua_State* state, int index)
{
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text ? std::string(text, length) : std::string();
}

} // namespace LuaSupport
} // namespace Scripting
} // namespace Util
