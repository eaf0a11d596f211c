// Strings and lists: std::string both ways with its length (std_string.i), a
// list of strings as a new table 1..n, and BINDING_OBJECT_LIST for a list of
// object pointers returned by value or reference, as a new table of borrowed
// handles (nil for a null element).
//
//   BINDING_OBJECT_LIST(QList<Bench::FilterElement*>, Bench::FilterElement)
%include <std_string.i>

%{
#include <string>
#include <vector>

namespace Bindings
{

inline void pushStrings(lua_State* L, const std::vector<std::string>& strings)
{
    lua_createtable(L, static_cast<int>(strings.size()), 0);
    int index = 0;
    for (const std::string& text : strings)
    {
        lua_pushlstring(L, text.data(), text.size());
        lua_rawseti(L, -2, ++index);
    }
}

} // namespace Bindings
%}

%typemap(out) std::vector<std::string>
%{ Bindings::pushStrings(L, $1); SWIG_arg++; %}
%typemap(out) const std::vector<std::string>&
%{ Bindings::pushStrings(L, *$1); SWIG_arg++; %}

%define BINDING_OBJECT_LIST(LIST_TYPE, ELEMENT_TYPE)
%typemap(out) LIST_TYPE
%{
    lua_createtable(L, static_cast<int>(Bindings::listOf($1).size()), 0);
    {
        int index = 0;
        for (ELEMENT_TYPE* element : Bindings::listOf($1))
        {
            Bindings::pushBorrowed(L, element, $descriptor(ELEMENT_TYPE*));
            lua_rawseti(L, -2, ++index);
        }
    }
    SWIG_arg++;
%}
%enddef

%{
#include <type_traits>

namespace Bindings
{

// A list result arrives by value or, for a reference result, by pointer.
template <typename List> decltype(auto) listOf(const List& list)
{
    if constexpr (std::is_pointer<List>::value)
        return (*list);
    else
        return (list);
}

} // namespace Bindings
%}
