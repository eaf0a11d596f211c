// Every wrapped call turns an escaping native exception into a Lua error, so
// a script can catch it with pcall: a POCO exception as its display text,
// another standard exception as its what(), anything else as "Unknown error".
// Argument errors are plain texts too: SWIG would put the caller's position
// in front of them, and of them only.
%{
#include <Poco/Exception.h>

#include <cstdarg>
#include <exception>

namespace Bindings
{

inline void pushErrorText(lua_State* L, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    lua_pushvfstring(L, format, arguments);
    va_end(arguments);
}

} // namespace Bindings

#define SWIG_Lua_pushferrstring Bindings::pushErrorText
#define SWIG_Lua_pusherrstring(L, text) lua_pushstring(L, text)
%}

%exception
{
    try
    {
        $action
    }
    catch (const Poco::Exception& e)
    {
        lua_pushstring(L, e.displayText().c_str());
        SWIG_fail;
    }
    catch (const std::exception& e)
    {
        lua_pushstring(L, e.what());
        SWIG_fail;
    }
    catch (...)
    {
        lua_pushliteral(L, "Unknown error");
        SWIG_fail;
    }
}
