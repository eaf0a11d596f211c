// What scripts see of classes and types where SWIG 4 differs: tostring of an
// object is "<Class userdata: ADDRESS>" (the userdata's address in
// hexadecimal); two handles of one object are not == (swig_equals tells
// that); a type known under typedef names names its class first
// ("Weft::Core::PinManager *|Weft::Core::LayoutNode *"). Applied to every type
// the interpreter knows when a module opens, so a module loaded later fixes
// what it adds.
%{
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Bindings
{

inline int objectToString(lua_State* L)
{
    std::string className = "?";
    if (lua_getmetatable(L, 1))
    {
        lua_pushliteral(L, ".type");
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TSTRING)
            className = lua_tostring(L, -1);
        lua_pop(L, 2);
    }
    char address[32];
    std::snprintf(address, sizeof address, "%lX",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(lua_touserdata(L, 1))));
    const std::string text = "<" + className + " userdata: " + address + ">";
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// "_p_Weft__Core__PinManager" for "Weft::Core::PinManager *".
inline std::string mangledPointerName(const std::string& name)
{
    std::string mangled = "_p_";
    const std::string plain = name.size() > 2 && name.compare(name.size() - 2, 2, " *") == 0
                                  ? name.substr(0, name.size() - 2)
                                  : name;
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        if (plain.compare(i, 2, "::") == 0)
        {
            mangled += "__";
            ++i;
        }
        else
            mangled += plain[i];
    }
    return mangled;
}

inline void putClassNameFirst(swig_type_info* type)
{
    if (!type->str || !type->name)
        return;
    std::vector<std::string> names;
    const std::string all = type->str;
    for (std::size_t start = 0; start <= all.size();)
    {
        std::size_t end = all.find('|', start);
        if (end == std::string::npos)
            end = all.size();
        names.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 1; i < names.size(); ++i)
    {
        if (mangledPointerName(names[i]) != type->name)
            continue;
        std::string ordered = names[i];
        for (std::size_t j = 0; j < names.size(); ++j)
            if (j != i)
                ordered += "|" + names[j];
        // The type table keeps the pointer for the interpreter's lifetime.
        static std::set<std::string> texts;
        type->str = texts.insert(ordered).first->c_str();
        return;
    }
}

inline void adjustTypes(lua_State* L, swig_module_info* module)
{
    for (std::size_t i = 0; i < module->size; ++i)
    {
        swig_type_info* type = module->types[i];
        if (type)
            putClassNameFirst(type);
        const swig_lua_class* cls = type ? static_cast<const swig_lua_class*>(type->clientdata) : nullptr;
        if (!cls)
            continue;
        SWIG_Lua_get_class_metatable(L, cls->fqname);
        if (lua_istable(L, -1))
        {
            lua_pushliteral(L, "__tostring");
            lua_pushcfunction(L, objectToString);
            lua_rawset(L, -3);
            lua_pushliteral(L, "__eq");
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
        lua_pop(L, 1);
    }
}

} // namespace Bindings
%}

%init
%{
    Bindings::adjustTypes(L, &swig_module);
%}
