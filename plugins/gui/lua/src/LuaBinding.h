// The engine's side of the binding modules' runtime: the type table and the
// class metatables that the modules keep in the Lua registry, and the typed
// pointers (type record, ownership flag, object address) they hand to Lua.
#pragma once

#include <string>

struct lua_State;
struct swig_type_info;

namespace Util
{
namespace Scripting
{
namespace LuaBinding
{

// The type record that a loaded module registered under name ("Ns::Class *",
// blanks do not matter), or null when none did.
swig_type_info* findType(lua_State* state, const std::string& name);

// Pushes object as a typed pointer with the class metatable of its type, or
// nil for a null object. An owned object is deleted by the garbage collector
// through the module that registered the type.
void pushObject(lua_State* state, void* object, swig_type_info* type, bool owned);

// The object at index when it is a typed pointer made by the binding runtime
// whose type converts to type; null otherwise (any other value included).
void* toObject(lua_State* state, int index, swig_type_info* type);

} // namespace LuaBinding
} // namespace Scripting
} // namespace Util
